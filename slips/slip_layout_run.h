#pragma once
// The guided run through the slip layouts (the right-click on the slip
// dialog's print button): song300 is edited first and may be copied over
// the plant-1 and plant-2 layouts song100 and song200 and edited there;
// with other-company slips (company not 0) the same for song301, song101
// and song201. A copy replaces both files of the target layout. With text
// slips (prt_use "DOS") there is no layout: the text slip is made by a
// routine, so an OK box says so and the run ends.
//
// The main window's menu bar is shown while editing and hidden at the end;
// this station shows no menu bar at start-up, so both steps do nothing.
#include <QString>
#include <functional>

namespace st {

class Station;

inline const QString kTextSlipHasNoLayout =
    QStringLiteral("텍스트 송장은 프로그램이 만드는 송장이라 수정할 인쇄 양식이 없습니다.");

struct SlipLayoutRunHooks {
    // Opens the layout (its .frx path) modally for editing.
    std::function<void(const QString &frx)> edit;
};

// The run with the launcher's layout editor; hooks.edit replaces it (tests).
void runSlipLayoutMaintenance(Station &s, const SlipLayoutRunHooks &hooks = {});

// print\<name>.frx below the program folder.
QString slipLayoutPath(const Station &s, const QString &name);

} // namespace st
