/*
 * Holds the fixed wording of the start-up notice and of two instruction lines as views of string
 * literals, so nothing is allocated or freed. Including the header gives these constants external
 * linkage; without its extern declarations they would be private to this file.
 */
#include "dialogue/notice_text.h"

namespace talvorx {

// Leading blanks and empty entries are part of the layout within the box.
const std::array<std::string_view, 12> kNoticeText = {
    "     If you find this program of value, please send a",
    "     contribution of your choice to the distributor below.",
    "",
    "         Varde Laboratory Software (V.L.S.)",
    "         attn. Dr. H. O. Varde",
    "         14 Meadow Lane, Suite 2",
    "         Ashford Green, AG3 7QP",
    "",
    "  You may copy and share this program freely, provided that",
    "  it is passed on complete and unchanged, with its databases",
    "  and this notice, and that no fee is charged for it beyond",
    "  the cost of the copy.",
};

const std::string_view kDistributionTerms = "User-supported software: share it";

const std::string_view kRightsNotice = "(c) 2026 Varde Laboratory Software";

// The next constant continues this sentence and itself ends in mid-sentence, so the two belong
// together in this order.
const std::string_view kInstructionAuthorLine =
    "This system was written by Dr. H. O. Varde, Department of Microbiology,";

const std::string_view kInstructionAddressLine =
    "Ashford Green College, AG3 7QP.  Criticisms and suggested improvements are";

}  // namespace talvorx
