// What the commands and the editor context ask of the window that shows the voice:
// the main frame implements it. Child windows never see it: they take the context.
#pragma once
#include <vector>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/weakref.h>

class CheckWindow;
class RecordDialog;
class SpeakDialog;
class UserSentenceList;
class VPMSentenceList;
class wxTextCtrl;
class wxWindow;

// A modeless window of which one at a time is open; closed with the voice it belongs to.
template <class T>
class SingleWindow {
public:
    // The window open; null when none is. A closed window lives on until the next idle
    // time; it is gone already for us.
    T* Get() const;
    void Set(T* window) { m_window = window; }
    void Close();

private:
    wxWeakRef<wxDialog> m_window;
};

// The child windows of the main window that commands open.
struct ChildWindows {
    SingleWindow<RecordDialog> record;
    SingleWindow<SpeakDialog> speak;
    CheckWindow* check = nullptr;  // made once, hidden when closed
};

class EditorWindow {
public:
    virtual ~EditorWindow() = default;

    // The parent of the dialogs a command opens.
    virtual wxWindow* Window() = 0;
    // The status line, where outcomes are told.
    virtual void ShowStatus(const wxString& text) = 0;
    virtual wxString StatusText() const = 0;
    // Loads the sample set of `base` into every view (empty: closes the voice); true
    // when it is shown. A set that cannot be read says why on the status line, and the
    // voice shown stays.
    virtual bool LoadSampleSet(const wxString& base) = 0;
    // The sample the Edit menu's commands act on; 0 for none.
    virtual long GetCurrentSample() const = 0;
    // The samples selected in the sample list, ascending.
    virtual std::vector<long> SelectedSamples() const = 0;
    // Shows the recent files as the context keeps them; `opened` (when given) is told to
    // the desktop's list of recent files too.
    virtual void ShowRecentFiles(const wxString& opened = wxString()) = 0;
    // The menus' state follows the voice, the current sample and Undo.
    virtual void UpdateMenus() = 0;
    // The samples' files may have changed: their buttons, marks and the check table follow.
    virtual void ShowSampleStates() = 0;

    virtual wxTextCtrl& SentenceText() = 0;
    virtual UserSentenceList& UserSentences() = 0;
    virtual VPMSentenceList& VpmSentences() = 0;
    virtual ChildWindows& Children() = 0;
};
