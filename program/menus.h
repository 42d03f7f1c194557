// The program's menus as every front end offers them: the texts of their
// items in the order of their numbers ("&" before the hot key, blanks to the
// menu's width), what the items open, and the documents they show.
#pragma once
#include <array>

namespace tv {

// The three small menus have four items each, the last the way back.
inline constexpr int kSmallMenuItems = 4;
using SmallMenuTexts = std::array<const char*, kSmallMenuItems>;

inline constexpr SmallMenuTexts kMainMenuTexts = {" &Examine Information Packet ", " &History of Tanveron        ",
                                                  " &Generate Application Form  ", " E&xit this program          "};
inline constexpr int kPacketItem = 1, kHistoryItem = 2, kFormItem = 3;
inline constexpr int kMainMenuExit = 4;  // the item "Exit this program"
inline constexpr const char* kHistoryDocument = "HISTORY.TVR";

inline constexpr SmallMenuTexts kPacketMenuTexts = {" &Conference Listing         ", " &Node Listing               ",
                                                    " Network &Rules              ", " E&xit to Main Menu          "};
// The document of each item but the last.
inline constexpr std::array<const char*, kSmallMenuItems - 1> kPacketDocuments = {"CONFLIST.TVR", "HUB&NODE.TVR",
                                                                                  "NETRULES.TVR"};

inline constexpr SmallMenuTexts kFormMenuTexts = {" &Operator's Information     ", " S&ystem Information         ",
                                                  " &Save Information           ", " E&xit to Main Menu          "};
inline constexpr int kOperatorItem = 1, kSystemItem = 2, kSaveItem = 3;

// The last item of both forms' field menus.
inline constexpr const char* kFormExitText = " E&xit ";

}  // namespace tv
