// Editing one field of an application form: the value lights up in its place,
// a prompt and an input line appear in the form's lower box, and the answer is
// stored (by the field's case rule) and shown where the value stands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "record/app.h"

namespace tv {

// How an answer is stored: as typed; a new answer upper-cased; a new answer and
// a kept value upper-cased.
enum class CaseRule { AsTyped, UpperNew, UpperAll };

// A box of suggested answers shown beside a field while it is answered.
struct PickList {
    struct Junction {
        const char* text;  // one line-drawing character
        int column, row;
    };
    int height, width, column, row;  // the single-line box
    std::vector<Junction> junctions;  // printed over the box's left edge
    std::vector<const char*> choices;  // one a row, below the box's top edge
    int choiceColumn;
};

// Everything one form item needs to edit its field.
struct FieldData {
    std::string AppRecord::*field;
    Position valuePos;
    const char* prompt;
    CaseRule caseRule;
    bool capsLockOff;               // switch Caps Lock off before the prompt
    const PickList* pickList;       // nullptr: none
    const char* rehighlightKeys;    // queued afterwards; "" for none
};

// Shows EditBuffer in yellow at ValuePos, PromptText at PromptPos, the "==>"
// marker, and reads the answer into EditBuffer.
void PromptField(App& app);
// Blanks 25 cells at ValuePos and prints FieldResult there.
void ShowFieldValue(App& app);
// Runs the whole edit of one field.
void EditField(App& app, const FieldData& data);

// Prints the text at the cursor, then CR LF, then returns to the base colour.
void PrintLine(Screen& screen, std::string_view text);
void PrintLineAt(Screen& screen, int column, int row, std::string_view text);

}  // namespace tv
