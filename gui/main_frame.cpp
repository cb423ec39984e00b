// The main window: construction, the event table and the small handlers.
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
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "audio/sound.h"
#include "convert/playback_frames.h"
#include "config/state_files.h"
#include "gui/user_sentence_list.h"
#include "gui/vpm_sentence_list.h"
#include "gui/app_icon.h"
#include "gui/dialog_service.h"
#include "gui/sample_drop.h"
#include "gui/sample_list.h"
#include "version.h"
#include "io/file_names.h"

namespace {
// GTK's list controls ask for 400 x 170 pixels each; three of them side by side
// would make the Edit page, and so the window, wider than the Play page's grid.
const wxSize kListMinSize(120, 120);
// The window may be made this small; the Play page scrolls then.
const wxSize kSmallestWindow(480, 360);

wxString initial_title() {
    return wxString::Format(_("Tembrix %s, an editor for Garmin VPM voice files"), tembrix_version());
}

wxString about_text() {
    return wxString::Format(_("Tembrix\nVersion %s. Not made by Garmin: Garmin is a trademark of its owner, used "
                              "here only to name the files."),
                            tembrix_version());
}

// Files dropped on the window or a Play button go to the frame's DropFiles.
DropHandler drops_to(Tembrix* frame) {
    return [frame](const wxArrayString& paths, long target) { frame->DropFiles(paths, target); };
}
}  // namespace

wxBEGIN_EVENT_TABLE(Tembrix, wxFrame)
    EVT_MENU(ID_OPEN, Tembrix::OnOpen)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, Tembrix::OnOpenRecent)
    EVT_MENU(ID_CLOSE, Tembrix::OnClose)
    EVT_MENU(ID_SAVE_AS, Tembrix::OnSaveAs)
    EVT_MENU(ID_EXTRACT_AGAIN, Tembrix::OnExtractAgain)
    EVT_MENU(ID_EXIT, Tembrix::OnExit)
    EVT_CLOSE(Tembrix::OnCloseWindow)
    EVT_MENU(ID_CHANGE_LANGID, Tembrix::OnChangeLangId)
    EVT_MENU(ID_ABOUT, Tembrix::OnAbout)
    // Before the catch-all below, which takes every button it is asked about.
    EVT_BUTTON(ID_DELETE_SENTENCE, Tembrix::OnDeleteSentence)
    EVT_BUTTON(wxID_ANY, Tembrix::OnButton)
    EVT_CHOICE(ID_FILTER, Tembrix::OnFilter)
    EVT_TEXT_ENTER(ID_SENTENCE_TEXT, Tembrix::OnSentenceEnter)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_USER_SENTENCES, Tembrix::OnUserSentenceRightClick)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_VPM_SENTENCES, Tembrix::OnVPMSentenceRightClick)
    EVT_LIST_ITEM_ACTIVATED(ID_SAMPLE_LIST, Tembrix::OnSampleActivated)
    EVT_LIST_ITEM_SELECTED(ID_SAMPLE_LIST, Tembrix::OnSampleSelected)
    EVT_LIST_ITEM_DESELECTED(ID_SAMPLE_LIST, Tembrix::OnSampleSelected)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, Tembrix::OnPageChanged)
    EVT_MENU(ID_PLAY_SAMPLE, Tembrix::OnSampleCommand)
    EVT_MENU(ID_REPLACE_SAMPLE, Tembrix::OnSampleCommand)
    EVT_MENU(ID_REVERT_SAMPLE, Tembrix::OnSampleCommand)
    EVT_MENU(ID_UNDO, Tembrix::OnUndo)
    EVT_MENU(ID_CHECK_VOICE, Tembrix::OnCheckVoice)
    EVT_CONTEXT_MENU(Tembrix::OnContextMenu)
    EVT_CHAR_HOOK(Tembrix::OnCharHook)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_SAMPLE_LIST, Tembrix::OnSampleRightClick)
    EVT_MENU_OPEN(Tembrix::OnMenuOpen)
    EVT_MENU(ID_RECORD_SAMPLES, Tembrix::OnRecordSamples)
    EVT_MENU(ID_SPEAK_SAMPLES, Tembrix::OnSpeakSamples)
wxEND_EVENT_TABLE()

Tembrix::Tembrix(const language_list_t& catalogue, wxFileConfig* config, const wxString& configPath,
                 DialogService& dialogs, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, initial_title(), pos, size, wxDEFAULT_FRAME_STYLE),
      m_catalogue(catalogue),
      m_dialogs(dialogs),
      m_document({[this](const wxString& text) { SetStatusText(text, 0); },
                  [this] {
                      ShowSampleStates();
                      UpdateMenus();
                  }}),
      m_configPath(configPath),
      m_recent(recent_files_path(user_state_dir())),
      m_folders(recent_folders_path(user_state_dir())),
      m_recentMenu(RecentFiles::kMaxEntries, wxID_FILE1) {
    CreateMenus();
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
    m_notebook->AddPage(CreateEditPage(m_notebook, config, configPath), _("Edit"), false);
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

    UpdateMenus();
    ShowRecentFiles();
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
    CloseRecordDialog();
    CloseSpeakDialog();
    StopSound();
}

void Tembrix::CreateMenus() {
    auto* file = new wxMenu;
    file->Append(ID_OPEN, _("&Open\tCtrl+O"), "", wxITEM_NORMAL);
    auto* recent = new wxMenu;
    file->Append(ID_OPEN_RECENT, _("Open &recent"), recent);
    m_recentMenu.UseMenu(recent);
    file->Append(ID_CLOSE, _("&Close\tCtrl+W"), "", wxITEM_NORMAL);
    file->Append(ID_SAVE_AS, _("&Save as...\tCtrl+Shift+S"), "", wxITEM_NORMAL);
    file->Append(ID_EXTRACT_AGAIN, _("&Extract again from voice file..."), "", wxITEM_NORMAL);
    file->AppendSeparator();
    file->Append(ID_EXIT, _("E&xit\tCtrl+Q"), "", wxITEM_NORMAL);
    auto* edit = new wxMenu;
    edit->Append(ID_UNDO, undo_label(wxString()), "", wxITEM_NORMAL);
    edit->AppendSeparator();
    edit->Append(ID_REPLACE_SAMPLE, _("&Replace sample...\tCtrl+R"), "", wxITEM_NORMAL);
    edit->Append(ID_REVERT_SAMPLE, _("Re&vert sample"), "", wxITEM_NORMAL);
    edit->Append(ID_CHECK_VOICE, _("Chec&k voice...\tCtrl+K"), "", wxITEM_NORMAL);
    edit->Append(ID_RECORD_SAMPLES, _("Rec&ord samples...\tCtrl+Shift+R"), "", wxITEM_NORMAL);
    edit->Append(ID_SPEAK_SAMPLES, _("S&peak samples..."), "", wxITEM_NORMAL);
    edit->AppendSeparator();
    edit->Append(ID_CHANGE_LANGID, _("&Change language ID"), "", wxITEM_NORMAL);
    auto* help = new wxMenu;
    help->Append(ID_ABOUT, _("&About..."), "", wxITEM_NORMAL);

    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(edit, _("&Edit"));
    bar->Append(help, _("&Help"));
    SetMenuBar(bar);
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

wxWindow* Tembrix::CreateEditPage(wxWindow* parent, wxFileConfig* config, const wxString& configPath) {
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
    // TRANSLATORS: a button that adds the typed sentence to the list.
    entry->Add(new wxButton(panel, ID_ADD_SENTENCE, _("Add")), 0, wxALL, 2);
    // TRANSLATORS: a button (and a menu item) that deletes the selected sentences.
    entry->Add(new wxButton(panel, ID_DELETE_SENTENCE, _("Delete")), 0, wxALL, 2);
    user->Add(entry, 0, wxEXPAND, 0);
    m_userSentences = new UserSentenceList(panel, ID_USER_SENTENCES, config, configPath);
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

void Tembrix::OnExit(wxCommandEvent&) { Close(true); }

void Tembrix::OnCloseWindow(wxCloseEvent& event) {
    // Unmapped first: destroying a shown window lays out and redraws it again for
    // every one of its hundreds of controls that goes, which held the exit.
    Hide();
    event.Skip();  // the frame's own handler destroys it
}

void Tembrix::OnAbout(wxCommandEvent&) {
    m_dialogs.Message(this, about_text(), _("About Tembrix"), wxOK | wxICON_INFORMATION);
}

void Tembrix::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ID_ADD_SENTENCE) {
        AddTypedSentence();
        return;
    }
    if (id >= 1 && id <= kSampleButtons) {
        m_lastButton = id;
        PlaySample(id);
        UpdateMenus();  // the accelerators of the sample commands act on it now
    }
}

void Tembrix::PlaySample(int number) {
    // A new click cuts off the sound of the previous one.
    StopSound();
    const VoiceSet* set = m_document.Set();
    if (!set) return;
    std::vector<float> frames;
    auto sound = std::make_unique<Sound>();
    if (!load_playback(set->SamplePath(number), frames) || !sound->Create(frames)) return;
    // Without a device the button stays silent, as a missing sample does.
    sound->Play(Sound::ASYNC).discard();
    m_sound = std::move(sound);
}

void Tembrix::StopSound() {
    if (!m_sound) return;
    Sound::Stop();
    m_sound.reset();
}

void Tembrix::OnFilter(wxCommandEvent&) {
    // No selection counts as the first entry, "Show all sentences"; entry k (k >= 1)
    // stands for entry k - 1 of the set's used samples.
    const int k = m_filterChoice->GetSelection();
    const VoiceSet* set = m_document.Set();
    int sample = -1;
    if (set && k >= 1 && size_t(k - 1) < set->Sentences().UsedSamples().size())
        sample = set->Sentences().UsedSamples()[size_t(k - 1)];
    m_vpmSentences->ApplyFilter(sample);
}

void Tembrix::OnSampleActivated(wxListEvent& event) {
    m_sentenceText->SetValue(m_sentenceText->GetValue() + wxString::Format(" %03ld", event.GetIndex() + 1));
}
