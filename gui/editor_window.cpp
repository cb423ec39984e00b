#include "gui/editor_window.h"

#include <wx/app.h>

#include "gui/record_dialog.h"
#include "gui/speak_dialog.h"

// Get counts a dialog gone once its weak reference clears, it is being deleted, or it awaits
// destruction; Close acts only on a live one.
template <class T>
T* SingleWindow<T>::Get() const {
    wxDialog* dialog = m_window.get();
    if (!dialog || dialog->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(dialog)))
        return nullptr;
    return static_cast<T*>(dialog);
}

template <class T>
void SingleWindow<T>::Close() {
    if (T* window = Get()) window->Close(true);
}

template class SingleWindow<RecordDialog>;
template class SingleWindow<SpeakDialog>;
