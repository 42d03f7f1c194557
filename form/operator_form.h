// The operator's information form: the SysOp's seven personal fields.
#pragma once

namespace tv {
struct App;
void OperatorForm(App& app);
}  // namespace tv
