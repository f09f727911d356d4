/*
 * Decides sheet by sheet, in printing order, what is drawn: of five blank sheets in a row the
 * first two are, and three are counted as left out.
 */
#include "sheetfilter.h"

bool TakeSheet(SheetFilter& filter, const Page& page)
{
    if (page.number < filter.first || page.number > filter.last) return false;
    if (!page.blank) {
        filter.blankRun = 0;
    } else if (filter.blankRun < mostBlankSheetsInARow) {
        ++filter.blankRun;
    } else {
        ++filter.blankLeftOut;
        return false;
    }
    ++filter.drawn;
    return true;
}
