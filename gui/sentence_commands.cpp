// The user-sentence box (Add, Enter, Delete) and the context menus of the two sentence lists.
#include "gui/main_frame.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include "gui/dialog_service.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"

void Tembrix::AddTypedSentence() {
    wxString why;
    if (m_userSentences->AddSentence(m_sentenceText->GetValue(), &why)) {
        m_sentenceText->SetValue("");
        return;
    }
    // The text stays in the box, to be mended.
    if (!why.empty()) SetStatusText(wxString::Format(_("Sentence not added: %s"), why), 0);
}

void Tembrix::OnSentenceEnter(wxCommandEvent&) { AddTypedSentence(); }

void Tembrix::OnDeleteSentence(wxCommandEvent&) { m_userSentences->DeleteSelected(); }

void Tembrix::OnUserSentenceRightClick(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row < 0) return;
    // The menu acts on the row clicked, as the selection shows it.
    m_userSentences->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    m_userSentences->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxMenu menu;
    // TRANSLATORS: a menu item that plays the sentence.
    menu.Append(ID_PLAY_SENTENCE, _("Play"));
    menu.Append(ID_DELETE_SENTENCE, _("Delete"));
    const int chosen = m_dialogs.PopupMenu(this, menu);
    if (chosen == ID_PLAY_SENTENCE)
        m_userSentences->PlaySentence(row);
    else if (chosen == ID_DELETE_SENTENCE)
        m_userSentences->DeleteSelected();
}

void Tembrix::OnVPMSentenceRightClick(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row < 0) return;
    wxMenu menu;
    menu.Append(ID_PLAY_SENTENCE, _("Play"));
    if (m_dialogs.PopupMenu(this, menu) == ID_PLAY_SENTENCE) m_vpmSentences->PlaySentence(row);
}
