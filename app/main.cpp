// The entry of both programs; the build fixes the edition (TALVORX_EDITION).
#include "session/program.h"

int main() { return talvorx::RunProgram(talvorx::Edition::TALVORX_EDITION); }
