#include "gui/vpm_sentence_list.h"

#include <algorithm>

#include "lang/language.h"
#include "gui/sentence_playback.h"
#include "io/byte_source.h"
#include "voice/names.h"

namespace {
// The whole header image; false when it cannot be read. Bytes past the furthest
// reach of a sentence are never read, so a larger file is read only that far.
bool read_image(const wxString& path, std::vector<uint8_t>& image) {
    auto src = FileSource::Open(path);
    if (!src) return false;
    image.resize(size_t(std::min<uint64_t>(src->size(), kSentenceImageReach)));
    return image.empty() || src->read_at(0, image.data(), image.size());
}
}  // namespace

wxBEGIN_EVENT_TABLE(VPMSentenceList, wxListCtrl)
    EVT_SIZE(VPMSentenceList::OnSize)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, VPMSentenceList::OnItemActivated)
wxEND_EVENT_TABLE()

VPMSentenceList::VPMSentenceList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL) {
    InsertColumn(0, "Sentence", wxLIST_FORMAT_LEFT);
}

void VPMSentenceList::SetVoice(const wxString& samplePath, const language_t* language) {
    std::vector<uint8_t> image;
    bool haveImage = false;
    if (language) {
        haveImage = read_image(header_image_path(samplePath), image);
        m_sampleBase = samplePath;
    }
    // An image too short for the sentence table counts as none (the table decides).
    if (haveImage)
        m_table.SetImage(std::move(image), language);
    else
        m_table.ClearImage(language ? language : m_table.Language());

    if (m_table.HasImage()) {
        ApplyFilter(-1);
    } else {
        m_rows.clear();
        SetItemCount(0);
    }
    Refresh();
}

void VPMSentenceList::ApplyFilter(int sample) {
    m_rows = m_table.RowsFor(sample);
    const long count = long(m_rows.size());
    Freeze();
    SetItemCount(count);
    if (count > 0) RefreshItems(0, count - 1);
    Thaw();
}

int VPMSentenceList::SlotOfRow(long row) const {
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)] : -1;
}

void VPMSentenceList::PlaySentence(long row) {
    const int slot = SlotOfRow(row);
    if (slot >= 0) play_sentence(m_sampleBase, m_table.PlayNumbers(slot));
}

wxString VPMSentenceList::OnGetItemText(long item, long) const {
    const int slot = SlotOfRow(item);
    return slot >= 0 ? m_table.RowText(slot) : wxString();
}

void VPMSentenceList::OnSize(wxSizeEvent& event) {
    SetColumnWidth(0, GetClientSize().GetWidth());
    event.Skip();
}

void VPMSentenceList::OnItemActivated(wxListEvent& event) { PlaySentence(event.GetIndex()); }
