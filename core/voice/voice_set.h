// The voice being worked on: a work folder's sample set, opened from whatever the
// user names by one rule, with its header image read and checked once.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "io/result.h"
#include "sentences/sentence_table.h"
#include "voice/header.h"

struct language_t;
class language_list_t;

// The sample base path FILE names: a ".vpm" voice file names the work folder beside
// it (the one an extract makes), a folder names itself, and a file of a work folder
// (its header image "..._000.bin" or a sample file "..._NNN.wav") names the set it
// belongs to. Nothing is opened; Refused when FILE names none of these.
Expected<wxString> sample_base_named_by(const wxString& file);
// True when FILE names a set (as above) whose header image is there; nothing is read.
bool header_image_named_by(const wxString& file);

class VoiceSet {
public:
    // Opens the set FILE names (see sample_base_named_by) and identifies its voice
    // against `catalogue`. Fails when the header image cannot be opened or read, or is
    // malformed; writes nothing.
    static Expected<VoiceSet> Open(const wxString& file, const language_list_t& catalogue);
    // The same for a sample base path.
    static Expected<VoiceSet> Load(const wxString& sampleBase, const language_list_t& catalogue);

    // True when `path` names a voice file: its extension is ".vpm", in any case.
    static bool NamesVoiceFile(const wxString& path);
    // The work folder an extract of the voice file `voicePath` makes: its path up to,
    // not including, the last "."; empty when that leaves no folder name of its own.
    static wxString WorkFolderOf(const wxString& voicePath);

    const wxString& SampleBase() const { return m_sampleBase; }
    // The work folder: the sample base path less its "/sample".
    wxString WorkFolder() const;
    wxString HeaderImagePath() const;
    // Sample number n (1-based) of the set.
    wxString SamplePath(long n) const;
    // The description a voice the catalogue does not know gets beside its samples.
    wxString LanguageDescriptionPath() const;
    // What Save as proposes: "<work folder name>-custom.vpm" beside the work folder,
    // where the voice file it came from lies. Empty when the set names no work folder.
    wxString CustomVoicePath() const;
    // True when `other` is this set's work folder and sample names, however either
    // path is spelt ("de/sample", "./de/sample", a link to the folder).
    bool IsSameSetAs(const VoiceSet& other) const;
    const VoiceHeader& Header() const { return m_header; }
    // The header image's bytes, as far as a sentence can reach into them.
    const std::vector<uint8_t>& Image() const { return m_sentences.Image(); }
    // The samples the header image announces (at most kMaxSampleCount).
    long SampleCount() const { return long(m_header.SampleCount); }
    // The voice file's 194 sentences, with the identified language's sample texts.
    const SentenceTable& Sentences() const { return m_sentences; }

    // The catalogue's full match (header size, sample count and stamp), or null.
    const language_t* Language() const { return m_language; }
    // The catalogue's entry of the header's language identifier, or null.
    const language_t* LangIdLanguage() const { return m_langIdLanguage; }
    // The voice file the work folder was extracted from ("<work folder>.vpm", found
    // as voice_file_beside() finds it), when it is there; empty otherwise. Whether its samples may be taken back is revert's
    // question (its header must equal the image).
    const wxString& OriginalVoicePath() const { return m_originalVoice; }

    // Reads the set as `language` (its sample texts and count) in place of what the
    // catalogue identified: for a voice it does not know that has the header size and
    // sample count of a language it knows. False, changing nothing, for another layout.
    bool ReadAs(const language_t* language);

private:
    wxString m_sampleBase;
    // The work folder's file system identity, when it could be read.
    bool m_folderKnown = false;
    uint64_t m_folderDevice = 0, m_folderInode = 0;
    VoiceHeader m_header;
    SentenceTable m_sentences;
    const language_t* m_language = nullptr;
    const language_t* m_langIdLanguage = nullptr;
    wxString m_originalVoice;
};
