// The "VPM sentences" list of the Edit page: the 194 sentence slots of the loaded
// voice's header image, narrowed by a sample filter; activating a row speaks it.
// A thin view over the set's SentenceTable, read when the set was opened.
#pragma once
#include <optional>
#include <vector>
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

#include "sentences/sentence_table.h"

#include "voice/voice_set.h"

class VoiceSet;

class VPMSentenceList : public wxListCtrl {
public:
    VPMSentenceList(wxWindow* parent, wxWindowID id);

    // Shows all the sentences of `set`. Null empties the list and keeps the previous
    // path and language.
    void SetVoice(const VoiceSet* set);
    // Ascending 0-based indices of the samples some sentence uses.
    const std::vector<int>& GetUsedSamples() const { return m_table.UsedSamples(); }
    // -1 shows every slot; otherwise the slots whose sentence uses sample index `sample`.
    void ApplyFilter(int sample);
    void PlaySentence(long row);
    // The slot shown in `row`, or -1.
    int SlotOfRow(long row) const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnItemActivated(wxListEvent& event);

    std::optional<VoiceSet> m_set;  // the set shown, whose samples play
    SentenceTable m_table;
    std::vector<int> m_rows;  // row r shows slot m_rows[r]

    wxDECLARE_EVENT_TABLE();
};
