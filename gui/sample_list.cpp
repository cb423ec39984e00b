/*
 * A virtual list that stores no rows: the control asks OnGetItemText and OnGetItemAttr for each
 * row it draws. SetVoice only sets the row count from the language, and SetChanged only stores
 * flags and redraws. Every row is read through m_language, so nothing shows until SetVoice has set
 * it.
 */
#include "gui/sample_list.h"

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "lang/language.h"
#include "voice/voice_set.h"
#include "io/file_names.h"

wxBEGIN_EVENT_TABLE(SampleList, wxListCtrl)
    EVT_SIZE(SampleList::OnSize)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, SampleList::OnItemActivated)
wxEND_EVENT_TABLE()

SampleList::SampleList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL) {
    // TRANSLATORS: the title of the column of samples (a sound file each).
    InsertColumn(0, _("Sample"), wxLIST_FORMAT_LEFT, -1);
}

void SampleList::SetVoice(const VoiceSet* set) {
    m_set.reset();
    // The set is copied into m_set, and OnItemActivated takes the sample paths from that copy.
    if (set) m_set = *set;
    m_language = set ? set->Language() : nullptr;
    if (m_language) {
        const long count = m_language->SampleCount;
        SetItemCount(count);
        // With zero samples the range would be 0..-1, so no refresh is asked for.
        if (count > 0) RefreshItems(0, count - 1);
    } else {
        SetItemCount(0);
    }
    Refresh();
}

wxString SampleList::OnGetItemText(long item, long) const {
    if (!m_language) return wxString();
    // Item 4 shows as "(005) " followed by the text at index 4: the shown numbers are 1-based and
    // the text indices 0-based.
    return wxString::Format("(%03ld) %s", item + 1, m_language->SampleText(item));
}

void SampleList::SetChanged(const std::vector<bool>& changed) {
    if (changed == m_changed) return;
    m_changed = changed;
    if (GetItemCount() > 0) RefreshItems(0, GetItemCount() - 1);
}

wxItemAttr* SampleList::OnGetItemAttr(long item) const {
    if (!IsShownChanged(item)) return nullptr;
    // The bold font is made from the list's font when the first changed row is drawn, then reused.
    if (!m_changedAttr.HasFont()) m_changedAttr.SetFont(GetFont().Bold());
    return &m_changedAttr;
}

void SampleList::OnSize(wxSizeEvent& event) {
    SetColumnWidth(0, GetClientSize().GetWidth());
    event.Skip();  // the list lays out its own rows too
}

void SampleList::OnItemActivated(wxListEvent& event) {
    std::vector<float> frames;
    Sound sound;
    if (m_set && load_playback(m_set->SamplePath(event.GetIndex() + 1), frames) && sound.Create(frames))
        sound.Play(Sound::SYNC).discard();  // silent without a device
    event.Skip();  // the main window appends the sample number
}
