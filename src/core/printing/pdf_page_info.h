#pragma once

namespace nivora {

// Where a page stands, for its header and footer: its number and the page count, counted
// over the whole document and within its own section, all from 1.
struct PdfPageInfo {
    int pageNumber = 1;
    int pageCount = 1;
    int sectionPageNumber = 1;
    int sectionPageCount = 1;
};

}  // namespace nivora
