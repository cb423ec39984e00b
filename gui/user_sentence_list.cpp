#include "gui/user_sentence_list.h"

#include <set>
#include <wx/fileconf.h>

#include "config/configuration.h"
#include "gui/sentence_playback.h"

wxBEGIN_EVENT_TABLE(UserSentenceList, wxListCtrl)
    EVT_SIZE(UserSentenceList::OnSize)
    EVT_KEY_DOWN(UserSentenceList::OnKeyDown)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, UserSentenceList::OnItemActivated)
wxEND_EVENT_TABLE()

UserSentenceList::UserSentenceList(wxWindow* parent, wxWindowID id, wxFileConfig* config,
                                   const wxString& configPath)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER),
      m_config(config),
      m_configPath(configPath),
      m_sentences(config) {
    InsertColumn(0, "Sentence", wxLIST_FORMAT_LEFT);
}

UserSentenceList::~UserSentenceList() { Save(); }

void UserSentenceList::SetVoice(const wxString& samplePath, const language_t* language) {
    m_sampleBase = samplePath;
    m_sentences.SetLanguage(language);
    ShowCount(m_sentences.Count());
}

bool UserSentenceList::AddSentence(const wxString& text) {
    if (!m_config || !m_sentences.AddSentence(text)) return false;
    ShowCount(m_sentences.Count());
    Save();  // a crash later must not lose the sentence
    return true;
}

void UserSentenceList::DeleteSelected() {
    if (!m_config || !m_sentences.Language()) return;
    std::set<long> rows;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.insert(row);
    const long kept = m_sentences.DeleteRows(rows);
    ShowCount(kept);
    // The old selection would now mark other sentences.
    if (kept > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    Save();
}

void UserSentenceList::ShowCount(long count) {
    SetItemCount(count);
    if (count > 0) RefreshItems(0, count - 1);
    Refresh();
}

void UserSentenceList::PlaySentence(long row) { play_sentence(m_sampleBase, m_sentences.PlayNumbers(row)); }

wxString UserSentenceList::OnGetItemText(long item, long) const { return m_sentences.RowText(item); }

void UserSentenceList::Save() {
    // save_config replaces config.ini only with a complete file; a failure leaves
    // the old one as it was and is not reported here.
    if (m_config && !m_configPath.empty()) save_config(*m_config, m_configPath);
}

void UserSentenceList::OnSize(wxSizeEvent& event) {
    SetColumnWidth(0, GetClientSize().GetWidth());
    event.Skip();
}

void UserSentenceList::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE)
        DeleteSelected();
    else
        event.Skip();  // arrows, Enter and the rest keep their usual meaning
}

void UserSentenceList::OnItemActivated(wxListEvent& event) { PlaySentence(event.GetIndex()); }
