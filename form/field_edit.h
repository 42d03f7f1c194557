// Editing one field of an application form: the value lights up in its place,
// a prompt and an input line appear in the form's lower box, and the answer is
// stored (by the field's case rule) and shown where the value stands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "record/app_record.h"
#include "record/field_table.h"
#include "tui/line_input.h"
#include "tui/services.h"

namespace tv {

// A box of suggested answers shown beside a field while it is answered.
struct PickList {
    struct Junction {
        const char* text;  // one line-drawing character
        Position at;
    };
    Rect box;                         // the single-line box
    std::vector<Junction> junctions;  // printed over the box's left edge
    int choiceColumn;                 // the field's choices stand here, one a row below the box's top edge
};

// Everything one form item needs to edit its field: the field's row of the
// field table (its prompt, case rule, Caps Lock, limit) and where the form
// shows it.
struct FieldData {
    const RecordField* field;
    Position valuePos;
    Position promptPos;        // the prompt; "==>" and the input line go below it
    const PickList* pickList;  // nullptr: none
};

// Shows the value in yellow at valuePos, the prompt text at promptPos, the
// "==>" marker, and returns the answer typed (empty for Esc or no answer).
std::string PromptField(Services& ui, const FieldData& data, std::string_view value);
// Blanks 25 cells at valuePos and prints the stored value there as it stands.
void ShowFieldValue(Screen& screen, Position valuePos, std::string_view value);
// Runs the whole edit of one field of the record.
void EditField(Services& ui, AppRecord& record, const FieldData& data);

// Prints a field's value as it stands (no expansion, no colour tags, as it was
// typed), then CR LF, then returns to the base colour.
void PrintValueAt(Screen& screen, Position at, std::string_view value);

}  // namespace tv
