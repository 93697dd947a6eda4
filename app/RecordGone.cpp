// The record-gone notice: the class, entry and text windows let go of what they edit.
#include "app/MainWindowLinks.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "engine/unRecord.h"

namespace vorn {

void ForgetRecord(const unRecord* gone)
{
    if (NClassForm && NClassForm->EditedClass == gone)
        NClassForm->EditedClass = nullptr;
    if (NRecordForm && (NRecordForm->Target == gone || NRecordForm->TargetClass == gone)) {
        NRecordForm->Target = nullptr;
        NRecordForm->TargetClass = nullptr;
    }
    if (TextForm && TextForm->EditedClass == gone)
        TextForm->EditedClass = nullptr;
}

} // namespace vorn
