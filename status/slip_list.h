#pragma once
// The status form's slip list TO_거래처별송장: the slips of one schedule that
// count for tons (CHEK neither 1 nor 5) under the slip-list condition
// swherecustcode (법인구분_swhere 2: the company's entity, where both
// companies keep only coded slips, and the product filter jepum_jong),
// ordered by customer, site and time.
#include "data/globals.h"
#include "engine/select_into.h"

namespace eng {
class MemCursor;
class WorkAreas;
} // namespace eng

namespace st {

inline const QString kSlipListName = QStringLiteral("TO_거래처별송장");

// Whether a slip row belongs in the list of schedule code (swherecustcode
// as 법인구분_swhere(g, 2) builds it).
bool slipListMatches(const Globals &g, int code, const eng::Record &slip);

// The 11 columns 예정, 거래처, 현장명, 규격명, 출하량, 시간, 차번호 (truck
// "(" driver ")"), 대수, 누적량, 수정 (the status word), 호기 over the slip view.
std::vector<eng::SelectColumn> slipListColumns(const eng::Cursor &song);
// SAHO, HYUN, TIME.
eng::Cursor::KeyFn slipListOrder(const eng::Cursor &song);

// Builds swherecustcode (법인구분_swhere 2) and the list of schedule code
// from the slip view's rows (its filter plays no part) into the work area
// TO_거래처별송장, which replaces the list before it. The selected work area
// stays what it was. Returns the list, its pointer on the last row.
eng::MemCursor &buildSlipList(eng::WorkAreas &areas, const eng::Cursor &song, Globals &g, int code);

} // namespace st
