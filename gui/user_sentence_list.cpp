/*
 * Shows the loaded language's user sentences as a virtual one-column list. The control stores no
 * rows: OnGetItemText asks UserSentences for each row as it is drawn, and ShowCount resets the row
 * count and repaints after each change. SetVoice keeps a copy of the set for playback and switches
 * the language. AddSentence and DeleteSelected change the stored sentences and then call the
 * store's Save at once. The Delete key deletes the selected rows, and activating a row plays it.
 */
#include "gui/user_sentence_list.h"

#include <set>
#include <wx/fileconf.h>
#include <wx/log.h>

#include "gui/sentence_playback.h"
#include "gui/settings_store.h"
#include "lang/language.h"
#include "voice/voice_set.h"

wxBEGIN_EVENT_TABLE(UserSentenceList, wxListCtrl)
    EVT_SIZE(UserSentenceList::OnSize)
    EVT_KEY_DOWN(UserSentenceList::OnKeyDown)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, UserSentenceList::OnItemActivated)
wxEND_EVENT_TABLE()

UserSentenceList::UserSentenceList(wxWindow* parent, wxWindowID id, SettingsStore& store)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER),
      m_store(store),
      m_config(store.Config()),
      m_sentences(m_config) {
    InsertColumn(0, _("Sentence"), wxLIST_FORMAT_LEFT);
}

void UserSentenceList::SetVoice(const VoiceSet* set) {
    m_set.reset();
    // m_set holds its own VoiceSet, so PlaySentence does not use the caller's pointer.
    if (set) m_set = *set;
    m_sentences.SetLanguage(set ? set->Language() : nullptr);
    ShowCount(m_sentences.Count());
}

bool UserSentenceList::AddSentence(const wxString& text, wxString* why) {
    // Without a configuration nothing can be stored; this refusal leaves `why` untouched.
    if (!m_config) return false;
    if (!m_sentences.Language()) {
        if (why) *why = _("no voice is loaded");
        return false;
    }
    // The full list is checked before the text is, so a full list refuses any text; this refusal
    // goes to the log, not to `why`.
    if (m_sentences.Language() && m_sentences.IsFull()) {
        wxLogError(_("The sentence is not added: this language has %ld user sentences, and the list shows no more "
                     "than %ld."),
                   m_sentences.StoredCount(), kMaxUserSentences);
        return false;
    }
    wxString normalised;
    // A refused text stops here with nothing stored; the check uses the loaded language's sample
    // count.
    if (!UserSentences::Normalise(text, m_sentences.Language()->SampleCount, normalised, why)) return false;
    if (!m_sentences.AddSentence(text)) return false;
    m_store.Save();  // a crash later must not lose the sentence
    ShowCount(m_sentences.Count());  // with what another window saved meanwhile
    return true;
}

void UserSentenceList::DeleteSelected() {
    if (!m_config || !m_sentences.Language()) return;
    std::set<long> rows;
    // All selected rows are gathered before any is deleted, so each index still names the row as
    // shown; the set keeps them ascending and once each.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.insert(row);
    m_sentences.DeleteRows(rows);
    m_store.Save();
    const long kept = m_sentences.Count();
    ShowCount(kept);
    // The old selection would now mark other sentences.
    if (kept > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED);
}

void UserSentenceList::ShowCount(long count) {
    SetItemCount(count);
    // RefreshItems needs a last index, so an empty list skips it; the full Refresh then repaints
    // what was emptied.
    if (count > 0) RefreshItems(0, count - 1);
    Refresh();
}

void UserSentenceList::PlaySentence(long row) {
    // With no set shown, activating a row does nothing.
    if (m_set) play_sentence(*m_set, m_sentences.PlayNumbers(row));
}

wxString UserSentenceList::OnGetItemText(long item, long) const { return m_sentences.RowText(item); }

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
