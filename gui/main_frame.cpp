// The main window: construction, the layout, and the routing of its events to the
// commands of the registry.
#include "gui/main_frame.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/display.h>
#include <wx/infobar.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "gui/app_icon.h"
#include "gui/check_window.h"
#include "gui/commands/commands.h"
#include "gui/dialog_service.h"
#include "gui/record_dialog.h"
#include "gui/sample_drop.h"
#include "gui/sample_list.h"
#include "gui/speak_dialog.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "version.h"

namespace {
// GTK's list controls ask for 400 x 170 pixels each; three of them side by side
// would make the Edit page, and so the window, wider than the Play page's grid.
const wxSize kListMinSize(120, 120);
// The window may be made this small; the Play page scrolls then.
const wxSize kSmallestWindow(480, 360);
constexpr int kEditPage = 1;

wxString initial_title() {
    return wxString::Format(_("Tembrix %s, an editor for Garmin VPM voice files"), tembrix_version());
}

// Files dropped on the window or a Play button.
DropHandler drops_to(Tembrix* frame) {
    return [frame](const wxArrayString& paths, long target) { drop_files(frame->Context(), *frame, paths, target); };
}
}  // namespace

wxBEGIN_EVENT_TABLE(Tembrix, wxFrame)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, Tembrix::OnOpenRecent)
    EVT_CLOSE(Tembrix::OnCloseWindow)
    EVT_BUTTON(wxID_ANY, Tembrix::OnButton)
    EVT_CHOICE(ID_FILTER, Tembrix::OnFilter)
    EVT_TEXT_ENTER(ID_SENTENCE_TEXT, Tembrix::OnSentenceEnter)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_USER_SENTENCES, Tembrix::OnUserSentenceRightClick)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_VPM_SENTENCES, Tembrix::OnVPMSentenceRightClick)
    EVT_LIST_ITEM_ACTIVATED(ID_SAMPLE_LIST, Tembrix::OnSampleActivated)
    EVT_CONTEXT_MENU(Tembrix::OnContextMenu)
    EVT_CHAR_HOOK(Tembrix::OnCharHook)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_SAMPLE_LIST, Tembrix::OnSampleRightClick)
wxEND_EVENT_TABLE()

Tembrix::Tembrix(std::unique_ptr<EditorContext> context, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, initial_title(), pos, size, wxDEFAULT_FRAME_STYLE),
      m_context(std::move(context)),
      m_recentMenu(RecentFiles::kMaxEntries, wxID_FILE1) {
    register_commands(m_commands);
    SetMenuBar(m_commands.BuildMenuBar([this](const Command&) {
        auto* recent = new wxMenu;
        m_recentMenu.UseMenu(recent);
        return recent;
    }));
    for (const Command* command : m_commands.All()) Bind(wxEVT_MENU, &Tembrix::OnCommand, this, command->id);
    // The sample the Edit menu acts on may have changed: its items' state (and so what
    // their accelerators do) follows.
    const auto follow = [this](wxEvent& event) {
        UpdateMenus();
        event.Skip();
    };
    Bind(wxEVT_MENU_OPEN, follow);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, follow);
    Bind(wxEVT_LIST_ITEM_SELECTED, follow, ID_SAMPLE_LIST);
    Bind(wxEVT_LIST_ITEM_DESELECTED, follow, ID_SAMPLE_LIST);

    CreateStatusBar();
    SetStatusText(_("Starting Tembrix!"), 0);
    SetIcon(tembrix_icon());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_infoBar = new wxInfoBar(this);
    // The bar's own table takes every button of it (and hides the bar): only a handler
    // bound to the bar itself comes first.
    m_infoBar->Bind(wxEVT_BUTTON, &Tembrix::OnOpenUnknownAs, this, ID_OPEN_UNKNOWN_AS);
    sizer->Add(m_infoBar, 0, wxEXPAND);
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // TRANSLATORS: the name of the page whose buttons play the samples.
    m_notebook->AddPage(CreatePlayPage(m_notebook), _("Play"), true);
    // TRANSLATORS: the name of the page where the sentences are edited.
    m_notebook->AddPage(CreateEditPage(m_notebook), _("Edit"), false);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    // Files dropped anywhere else than on a Play button.
    SetDropTarget(new SampleDropTarget(*this, drops_to(this), 0));
    // The layout's own size where the screen has room for it; the Play page scrolls
    // on a smaller screen, so that the status line stays in sight.
    sizer->SetSizeHints(this);
    // A scrolled page asks for little of its own: the window's own size is what it
    // would be with the whole grid in sight.
    const wxSize book = m_notebook->GetBestSize();
    wxSize wanted = m_notebook->CalcSizeFromPage(m_notebook->GetPage(0)->GetSizer()->GetMinSize());
    wanted.IncTo(book);
    m_naturalSize = GetMinSize() + (wanted - book);
    const int display = wxDisplay::GetFromWindow(this);
    FitInto(wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea());

    m_context->SetWindow(this);
    ShowRecentFiles();
    UpdateMenus();
}

void Tembrix::FitInto(const wxRect& workArea) {
    const wxSize size(std::min(m_naturalSize.x, workArea.width), std::min(m_naturalSize.y, workArea.height));
    wxSize smallest = FromDIP(kSmallestWindow);
    smallest.DecTo(size);
    SetMinSize(smallest);
    SetSize(size);
    if (GetPosition().x + size.x > workArea.GetRight() || GetPosition().y + size.y > workArea.GetBottom())
        Move(workArea.GetPosition());
    Layout();
}

Tembrix::~Tembrix() {
    m_children.record.Close();
    m_children.speak.Close();
    m_context->StopSound();
    m_context->SetWindow(nullptr);
}

wxWindow* Tembrix::CreatePlayPage(wxWindow* parent) {
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxNO_BORDER | wxVSCROLL | wxHSCROLL);
    auto* grid = new wxGridSizer(kSampleColumns, 0, 0);
    for (int k = 1; k <= kSampleButtons; ++k) {
        auto* button = new wxButton(panel, k, wxString::Format(_("%03d - Sample is not available !!"), k));
        m_sampleButtons[size_t(k - 1)] = button;
        grid->Add(button, 1, wxEXPAND, 1);
        button->Disable();
    }
    panel->SetSizer(grid);
    panel->SetScrollRate(FromDIP(8), FromDIP(8));
    panel->SetDropTarget(new PlayPageDropTarget(*this, drops_to(this), m_sampleButtons));
    return panel;
}

wxWindow* Tembrix::CreateEditPage(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* samples = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Samples"));
    m_sampleList = new SampleList(panel, ID_SAMPLE_LIST);
    m_sampleList->SetMinSize(panel->FromDIP(kListMinSize));
    samples->Add(m_sampleList, 1, wxEXPAND | wxALL, 2);
    row->Add(samples, 1, wxEXPAND | wxALL, 2);

    auto* user = new wxStaticBoxSizer(wxVERTICAL, panel, _("User sentences"));
    auto* entry = new wxBoxSizer(wxHORIZONTAL);
    m_sentenceText = new wxTextCtrl(panel, ID_SENTENCE_TEXT, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    entry->Add(m_sentenceText, 1, wxEXPAND | wxALL, 2);
    // The buttons run their commands, and are labelled as the commands are.
    for (int id : {ID_ADD_SENTENCE, ID_DELETE_SENTENCE})
        entry->Add(new wxButton(panel, id, wxGetTranslation(m_commands.Find(id)->label)), 0, wxALL, 2);
    user->Add(entry, 0, wxEXPAND, 0);
    m_userSentences = new UserSentenceList(panel, ID_USER_SENTENCES, m_context->Settings());
    m_userSentences->SetMinSize(panel->FromDIP(kListMinSize));
    user->Add(m_userSentences, 1, wxEXPAND | wxALL, 2);
    row->Add(user, 2, wxEXPAND | wxALL, 2);

    auto* vpm = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("VPM sentences"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* filter = new wxBoxSizer(wxHORIZONTAL);
    filter->Add(new wxStaticText(panel, wxID_ANY, _("Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_filterChoice = new wxChoice(panel, ID_FILTER);
    filter->Add(m_filterChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    column->Add(filter, 0, wxEXPAND | wxALL, 0);
    m_vpmSentences = new VPMSentenceList(panel, ID_VPM_SENTENCES);
    m_vpmSentences->SetMinSize(panel->FromDIP(kListMinSize));
    column->Add(m_vpmSentences, 1, wxEXPAND | wxALL, 2);
    vpm->Add(column, 1, wxEXPAND | wxALL, 0);
    row->Add(vpm, 2, wxEXPAND | wxALL, 2);

    panel->SetSizer(row);
    return panel;
}

wxString Tembrix::StatusText() const { return GetStatusBar()->GetStatusText(0); }

void Tembrix::RunCommand(int id, long target, ContextMenu from) {
    CommandContext context{*m_context, *this, target, from};
    // A command sent while it is disabled (its menu item greyed) does nothing.
    m_commands.Run(id, context);
}

void Tembrix::OnCommand(wxCommandEvent& event) { RunCommand(event.GetId(), GetCurrentSample()); }

void Tembrix::OnOpenRecent(wxCommandEvent& event) { RunCommand(ID_OPEN_RECENT, event.GetId() - wxID_FILE1); }

void Tembrix::UpdateMenus() {
    m_commands.UpdateMenuBar(*GetMenuBar(), CommandContext{*m_context, *this, GetCurrentSample()});
}

void Tembrix::ShowRecentFiles(const wxString& opened) {
    // The toolkit's own addition also tells the desktop's list of recent files.
    if (!opened.empty()) m_recentMenu.AddFileToHistory(opened);
    while (m_recentMenu.GetCount() > 0) m_recentMenu.RemoveFileFromHistory(0);
    const std::vector<wxString>& entries = m_context->Recent().Entries();
    // Oldest first, as each addition goes on top; the base class's addition, as the
    // toolkit's would register every entry with the desktop again.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        m_recentMenu.wxFileHistoryBase::AddFileToHistory(*it);
    UpdateMenus();
}

void Tembrix::OnCloseWindow(wxCloseEvent& event) {
    // Unmapped first: destroying a shown window lays out and redraws it again for
    // every one of its hundreds of controls that goes, which held the exit.
    Hide();
    event.Skip();  // the frame's own handler destroys it
}

void Tembrix::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id >= 1 && id <= kSampleButtons) {
        m_lastButton = id;
        m_context->PlaySample(id);
        UpdateMenus();  // the accelerators of the sample commands act on it now
        return;
    }
    RunCommand(id, GetCurrentSample());
}

void Tembrix::OnSentenceEnter(wxCommandEvent&) { RunCommand(ID_ADD_SENTENCE, 0); }

void Tembrix::OnFilter(wxCommandEvent&) {
    // No selection counts as the first entry, "Show all sentences"; entry k (k >= 1)
    // stands for entry k - 1 of the set's used samples.
    const int k = m_filterChoice->GetSelection();
    const VoiceSet* set = GetDocument().Set();
    int sample = -1;
    if (set && k >= 1 && size_t(k - 1) < set->Sentences().UsedSamples().size())
        sample = set->Sentences().UsedSamples()[size_t(k - 1)];
    m_vpmSentences->ApplyFilter(sample);
}

void Tembrix::OnSampleActivated(wxListEvent& event) {
    m_sentenceText->SetValue(m_sentenceText->GetValue() + wxString::Format(" %03ld", event.GetIndex() + 1));
}

long Tembrix::SampleCount() const {
    const VoiceSet* set = GetDocument().Set();
    return set ? set->SampleCount() : 0;
}

long Tembrix::GetCurrentSample() const {
    if (!GetDocument().Set()) return 0;
    if (m_notebook->GetSelection() == kEditPage) {
        const long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0) return row + 1;
    }
    return m_lastButton <= SampleCount() ? m_lastButton : 0;
}

std::vector<long> Tembrix::SelectedSamples() const {
    std::vector<long> selected;
    for (long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_sampleList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(row + 1);
    return selected;
}

void Tembrix::ShowContextMenu(ContextMenu which, long target) {
    const std::unique_ptr<wxMenu> menu =
        m_commands.BuildContextMenu(which, CommandContext{*m_context, *this, target, which});
    const int chosen = m_context->Dialogs().PopupMenu(this, *menu);
    if (chosen != wxID_NONE) RunCommand(chosen, target, which);
}

void Tembrix::OnContextMenu(wxContextMenuEvent& event) {
    const int id = event.GetId();
    if (id < 1 || id > kSampleButtons || !dynamic_cast<wxButton*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    m_lastButton = id;
    if (id <= SampleCount()) ShowContextMenu(kSampleMenu, id);
}

void Tembrix::OnSampleRightClick(wxListEvent& event) {
    const long n = event.GetIndex() + 1;
    if (n >= 1 && n <= SampleCount()) ShowContextMenu(kSampleMenu, n);
}

void Tembrix::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool menuKey = key == WXK_MENU || key == WXK_WINDOWS_MENU ||
                         (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT);
    if (menuKey && ShowContextMenuOf(FindFocus())) return;
    event.Skip();
}

bool Tembrix::ShowContextMenuOf(wxWindow* focus) {
    if (!focus) return false;
    const int id = focus->GetId();
    if (id >= 1 && id <= kSampleButtons && focus == m_sampleButtons[size_t(id - 1)]) {
        m_lastButton = id;
        if (id <= SampleCount()) ShowContextMenu(kSampleMenu, id);
        return true;
    }
    if (focus == m_sampleList) {
        long row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0) row = m_sampleList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row >= 0 && row < SampleCount()) ShowContextMenu(kSampleMenu, row + 1);
        return row >= 0;
    }
    return false;
}

void Tembrix::OnUserSentenceRightClick(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row < 0) return;
    // The menu acts on the row clicked, as the selection shows it.
    m_userSentences->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    m_userSentences->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ShowContextMenu(kUserSentenceMenu, row);
}

void Tembrix::OnVPMSentenceRightClick(wxListEvent& event) {
    if (event.GetIndex() >= 0) ShowContextMenu(kVpmSentenceMenu, event.GetIndex());
}
