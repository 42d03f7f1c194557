// A layer probe: compiled as part of one library with PROBE_HEADER naming a
// header. The build takes it when the library links the header's library (or is
// it), and refuses it for want of the header when it does not.
#include PROBE_HEADER

int LayerProbe() { return 0; }
