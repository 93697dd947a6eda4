// The entry window: name and value text of an entry being made or changed.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <memory>
#include <string>

namespace vorn {

class unRecord;

class TNRecordForm : public TForm {
public:
    TNRecordForm();
    ~TNRecordForm() override;

    std::unique_ptr<TBevel> Bevel1;
    std::unique_ptr<TLabel> Label1;
    std::unique_ptr<TLabel> Label2;
    std::unique_ptr<TSpeedButton> ButtonOk;
    std::unique_ptr<TEdit> EditName;
    std::unique_ptr<TMemo> MemoValue;

    // Adds the typed entry to Target, or puts it in place of Target; a refused name or value leaves the window
    // open with a warning.
    void ButtonOkClick(TObject* Sender);
    // Keeps the name field to one identifier, key by key.
    void EditNameKeyPress(TObject* Sender, char& Key);
    // Notes the name and value as shown for Target: OK with both unchanged keeps its value as it is.
    void NoteShown();

    // Create mode: the class that gets the entry; else the entry that OK replaces. Not owned.
    unRecord* Target = nullptr;
    // The class that holds Target (Target itself in create mode), kept so that Target can be dropped when its
    // class goes without reading freed memory.
    unRecord* TargetClass = nullptr;
    bool CreateMode = false;

private:
    std::string m_shownName;
    std::string m_shownValue;
};

// The one entry window, made at start.
extern TNRecordForm* NRecordForm;

} // namespace vorn
