// The floor of a window start: a wxGTK program that shows an empty frame.
#include <wx/app.h>
#include <wx/frame.h>

class FloorApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Tembrix floor");
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(FloorApp);
