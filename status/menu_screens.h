#pragma once
// The screens of other subsystems that the status form's menu and its
// hidden maintenance open, each behind one function: the hand-made issue
// vomu_song and the slip list sujung (slips), the batch-record forms SUPER1
// and SUPER2 (batchrec).

namespace ui {
class Form;
}

namespace st {

class Station;

// " 송장발행": vomu_song modal under lsong_name (임의발행 1, 수정발행 0 set by
// the caller). Returns when it is closed.
void openHandIssue(Station &s);
// " 송장관리": sujung modal under Sujung_name, without an argument (수정발행 1
// set by the caller). Returns when it is closed.
void openSlipManager(Station &s);
// " 동하중(1)", " 동하중(2)": SUPER1 or SUPER2 modeless under super_name
// (START_DATE and HOGI set by the caller). The form it shows, whose
// release tells the caller it closed; nullptr when none stays open.
ui::Form *openBatchRecord(Station &s, int plant);

} // namespace st
