// The text file pager: shows ViewFileName 22 lines a page with a More prompt.
#pragma once

namespace tv {
struct App;
void ShowTextFile(App& app);
void MorePrompt(App& app);
}  // namespace tv
