/*
 * Lists the catalogue's names in catalogue order and remembers the position of `current`. It then
 * asks the dialog service for one index and maps that index back to the catalogue entry at the
 * same position.
 */
#include "gui/choose_language.h"

#include "lang/language.h"
#include "gui/dialog_service.h"

namespace {
constexpr int kChooserWidth = 200;
constexpr int kChooserHeight = 150;
}  // namespace

const language_t* choose_language(DialogService& dialogs, const language_list_t& catalogue,
                                  const wxString& message, const wxString& caption, const language_t* current) {
    wxArrayString names;
    int initial = 0;
    for (const language_t* language : catalogue) {
        // The match is by pointer. When `current` is null or not in the catalogue, `initial` stays
        // 0, so the first name is selected. If the same record appeared twice, its last position
        // would win.
        if (language == current) initial = int(names.size());
        names.Add(language->Name);
    }

    ChoicePlacement placement;
    placement.pos = wxDefaultPosition;
    placement.centre = true;
    placement.size = wxSize(kChooserWidth, kChooserHeight);
    const int index = dialogs.ChooseIndex(nullptr, message, caption, names, initial, placement);
    // -1 is a cancel; anything else outside the list names no language either.
    if (index < 0 || size_t(index) >= catalogue.size()) return nullptr;
    return catalogue.at(size_t(index));
}
