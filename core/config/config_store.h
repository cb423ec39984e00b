// config.ini as one running editor keeps it. Several editors may run at once, each
// with its own picture of the file: a save reads the file again and lays over it only
// what this editor changed since it last read or saved it, so that what another
// editor saved meanwhile stays. The editor's configuration need not hold the whole
// file (the window's holds only the user sentences): whatever it lacks stays as the
// file has it.
#pragma once
#include <map>
#include <string>
#include <wx/string.h>

#include "io/result.h"

class wxFileConfig;

class ConfigStore {
public:
    // Every entry of a configuration by its full path ("/Languages/de/Name").
    using Entries = std::map<wxString, wxString>;

    // `config` holds what `path` held when it was read, or the part of it the editor
    // keeps (nothing when there was no file). The file's text is read again here: a
    // save when the file has been removed meanwhile writes it back with the changes.
    ConfigStore(wxFileConfig& config, const wxString& path);

    // Writes this editor's changes into `path` through the safe replace; with no
    // changes since the last read or save, a file that is there is not written. On success
    // the user sentences of `config` are those written: these changes and those saved
    // meanwhile by others. On failure nothing is written, `config` keeps its changes
    // for the next save, and the result says why; a file that has become unreadable
    // (see read_config_text) is left as it is.
    Result Save();

    const wxString& Path() const { return m_path; }

    // Every entry of `config`, values as stored (no environment expansion).
    static Entries EntriesOf(wxFileConfig& config);
    // Lays over `theirs` what `mine` changed from `base`. Entries are taken one by one;
    // the user sentences of a language group as a list, so that sentences added or
    // deleted on both sides all count. With `recreated`, `theirs` was written anew by
    // an editor that never saw `base`: what it lacks of `base` was not deleted, and
    // what `mine` still has of it is laid back in.
    static void Merge(const Entries& base, const Entries& mine, wxFileConfig& theirs, bool recreated = false);

private:
    wxFileConfig& m_config;
    wxString m_path;
    // The mark an editor leaves beside the file when it writes a removed file anew.
    wxString MarkPath() const { return m_path + ".recreated"; }
    std::string ReadMark() const;

    Entries m_base;      // `config` as this editor last read or saved it
    std::string m_text;  // the file as this editor last read or wrote it
    std::string m_mark;  // the mark as this editor last read or wrote it
    bool m_seen = false; // the file was there when read, or was written by this editor
};
