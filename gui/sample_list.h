// The "Samples" box of the Edit page: one row per sample of the loaded voice's
// language. Activating a row plays the sample, then lets the event travel on to
// the main window, which appends the sample number to the sentence text box.
// Samples that differ from the voice file show in bold.
#pragma once
#include <optional>
#include <vector>
#include <wx/event.h>  // must precede listctrl.h
#include <wx/listctrl.h>

#include "voice/voice_set.h"

class VoiceSet;
struct language_t;

class SampleList : public wxListCtrl {
public:
    SampleList(wxWindow* parent, wxWindowID id);
    ~SampleList() override = default;

    // Shows the samples of `set`'s language; null empties the list.
    void SetVoice(const VoiceSet* set);
    // changed[i]: sample i + 1 is shown as changed.
    void SetChanged(const std::vector<bool>& changed);
    bool IsShownChanged(long item) const {
        return item >= 0 && size_t(item) < m_changed.size() && m_changed[size_t(item)];
    }

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnItemActivated(wxListEvent& event);

    std::optional<VoiceSet> m_set;  // the set shown, whose samples play
    const language_t* m_language = nullptr;
    std::vector<bool> m_changed;
    mutable wxItemAttr m_changedAttr;  // bold; its font is made when first asked for

    wxDECLARE_EVENT_TABLE();
};
