// Drag and drop: the drop targets, and what the main window does with a drop.
#include "gui/sample_drop.h"

#include <wx/filefn.h>

#include "convert/replace_sample.h"
#include "edit/dropped_files.h"
#include "edit/edit_texts.h"
#include "gui/dialog_service.h"
#include "gui/main_frame.h"
#include "voice/names.h"

namespace {

const char kDropCaption[] = "Dropped files";

bool drop_later(Tembrix& frame, const wxArrayString& paths, long sample) {
    // Handled after the drag has ended: a message box inside the drop would hold
    // the drag source's pointer grab.
    const wxArrayString dropped = paths;
    Tembrix* f = &frame;
    f->CallAfter([f, dropped, sample] { f->DropFiles(dropped, sample); });
    return true;
}

}  // namespace

bool SampleDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
    return drop_later(m_frame, paths, m_sample);
}

long PlayPageDropTarget::SampleAt(const std::array<wxButton*, kSampleButtons>& buttons, const wxPoint& at) {
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k] && buttons[k]->IsEnabled() && buttons[k]->GetRect().Contains(at)) return long(k + 1);
    return 0;
}

bool PlayPageDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) {
    return drop_later(m_frame, paths, SampleAt(m_buttons, wxPoint(x, y)));
}

void Tembrix::DropFiles(const wxArrayString& paths, long target) {
    const DropPlan plan = plan_drop(paths, target, SampleCount());
    if (!plan.open.empty()) {
        OpenFile(plan.open);  // as File > Open does, so it joins the recent files too
        return;
    }

    std::vector<long> numbers;
    for (const DroppedSample& d : plan.replace) numbers.push_back(d.number);
    std::vector<DroppedReplace> replaced;
    std::vector<SkippedFile> skipped = plan.skipped;
    const wxString label = paths.size() == 1 ? "Drop of " + wxFileNameFromPath(paths[0])
                                             : wxString::Format("Drop of %zu files", paths.size());
    Result outcome;
    if (!numbers.empty())
        outcome = ChangeSamples(numbers, label, [&] {
            for (const DroppedSample& d : plan.replace) {
                ReplaceReport report;
                const Result r = replace_sample(m_sampleBase, d.number, d.path, ConvertOptions(), &report);
                if (r)
                    replaced.push_back({d.path, report});
                else
                    skipped.push_back({d.path, failure_reason(r)});
            }
            return Result();
        });

    if (!outcome) {
        SetStatusText("Dropped files not used: " + message_of(outcome), 0);
    } else if (paths.size() == 1) {
        // One file: the status line says it all.
        SetStatusText(replaced.empty() ? wxFileNameFromPath(skipped.at(0).path) + " not used: " + skipped.at(0).why
                                       : replace_status(replaced.front().report),
                      0);
    } else {
        SetStatusText(wxString::Format("%zu of %zu dropped files replaced samples", replaced.size(), paths.size()),
                      0);
        m_dialogs.Message(this, drop_summary(replaced, skipped), kDropCaption, wxOK | wxICON_INFORMATION);
    }
}
