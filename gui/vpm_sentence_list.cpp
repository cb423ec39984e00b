/*
 * Shows the sentence slots of the loaded set's SentenceTable as a virtual list whose rows map to
 * slots through m_rows. SetVoice copies the set and its table. ApplyFilter rebuilds m_rows from
 * the table and resets the row count. OnGetItemText and PlaySentence turn a row back into a slot
 * through SlotOfRow.
 */
#include "gui/vpm_sentence_list.h"

#include "gui/sentence_playback.h"
#include "voice/voice_set.h"

wxBEGIN_EVENT_TABLE(VPMSentenceList, wxListCtrl)
    EVT_SIZE(VPMSentenceList::OnSize)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, VPMSentenceList::OnItemActivated)
wxEND_EVENT_TABLE()

VPMSentenceList::VPMSentenceList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL) {
    InsertColumn(0, _("Sentence"), wxLIST_FORMAT_LEFT);
}

void VPMSentenceList::SetVoice(const VoiceSet* set) {
    if (set) {
        m_set = *set;
        m_table = set->Sentences();
    } else {
        // The table's own language is passed back, so it stays; m_set also stays as it was, but
        // with no image the list gets no rows to play.
        m_table.ClearImage(m_table.Language());
    }

    if (m_table.HasImage()) {
        ApplyFilter(-1);
    } else {
        m_rows.clear();
        SetItemCount(0);
    }
    Refresh();
}

void VPMSentenceList::ApplyFilter(int sample) {
    m_rows = m_table.RowsFor(sample);
    const long count = long(m_rows.size());
    // Freeze and Thaw make the count change and the repaint one redraw.
    Freeze();
    SetItemCount(count);
    if (count > 0) RefreshItems(0, count - 1);
    Thaw();
}

int VPMSentenceList::SlotOfRow(long row) const {
    // A row outside m_rows gives -1, so OnGetItemText draws an empty row and PlaySentence plays
    // nothing.
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : -1;
}

void VPMSentenceList::PlaySentence(long row) {
    const int slot = SlotOfRow(row);
    if (slot >= 0 && m_set) play_sentence(*m_set, m_table.PlayNumbers(slot));
}

wxString VPMSentenceList::OnGetItemText(long item, long) const {
    const int slot = SlotOfRow(item);
    return slot >= 0 ? m_table.RowText(slot) : wxString();
}

void VPMSentenceList::OnSize(wxSizeEvent& event) {
    SetColumnWidth(0, GetClientSize().GetWidth());
    event.Skip();
}

void VPMSentenceList::OnItemActivated(wxListEvent& event) { PlaySentence(event.GetIndex()); }
