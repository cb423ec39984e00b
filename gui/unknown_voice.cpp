// A voice the catalogue does not know: the info bar above the pages says why it was
// not opened and how to add its language, and opens it as a known language of the
// same layout when the user picks one.
#include "gui/main_frame.h"

#include <wx/infobar.h>

#include "gui/dialog_service.h"
#include "gui/editor_context.h"
#include "lang/language.h"
#include "voice/identify.h"

namespace {
const char kOpenAsCaption[] = wxTRANSLATE("Open as a known language");
const char kOpenAsMessage[] = wxTRANSLATE("Read this voice's samples as:");

wxString unknown_voice_text(const VoiceSet& set, const wxString& configPath, size_t layouts) {
    const VoiceHeader& h = set.Header();
    wxString text = wxString::Format(
        _("This voice is not in the language catalogue (header size %d, %u samples, language ID %u), so it is not "
          "opened. To add its language, copy the group in %s into %s and give its samples their texts."),
        int(h.HeaderSize), unsigned(h.SampleCount), unsigned(h.LangId), set.LanguageDescriptionPath(),
        configPath.empty() ? wxString("config.ini") : configPath);
    // TRANSLATORS: added after the message above, starting with a space.
    if (layouts > 0) text << _(" Or open it as a known language of the same layout.");
    return text;
}
}  // namespace

void Tembrix::ShowUnknownVoice(std::optional<VoiceSet> set) {
    m_unknownSet = std::move(set);
    if (m_infoBar->HasButtonId(ID_OPEN_UNKNOWN_AS)) m_infoBar->RemoveButton(ID_OPEN_UNKNOWN_AS);
    if (!m_unknownSet) {
        if (m_infoBar->IsShown()) m_infoBar->Dismiss();
        m_infoText.clear();
        return;
    }
    const size_t layouts = languages_of_layout(m_context->Catalogue(), m_unknownSet->Header()).size();
    if (layouts > 0) m_infoBar->AddButton(ID_OPEN_UNKNOWN_AS, _("Open as..."));
    m_infoText = unknown_voice_text(*m_unknownSet, m_context->Settings().Path(), layouts);
    m_infoBar->ShowMessage(m_infoText, wxICON_INFORMATION);
}

void Tembrix::OnOpenUnknownAs(wxCommandEvent&) {
    if (!m_unknownSet) return;
    const std::vector<const language_t*> layouts = languages_of_layout(m_context->Catalogue(), m_unknownSet->Header());
    wxArrayString names;
    for (const language_t* l : layouts) names.Add(l->Name);
    const int chosen = names.empty() ? -1 : m_context->Dialogs().ChooseIndex(this, _(kOpenAsMessage), _(kOpenAsCaption), names, 0, {});
    if (chosen < 0 || size_t(chosen) >= layouts.size()) return;
    VoiceSet set = *m_unknownSet;
    if (!set.ReadAs(layouts[size_t(chosen)])) return;
    ShowUnknownVoice(std::nullopt);
    ShowVoiceSet(std::move(set));
    SetStatusText(wxString::Format(_("Opened as %s"), layouts[size_t(chosen)]->Name), 0);
}
