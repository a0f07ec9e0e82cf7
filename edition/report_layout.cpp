#include "edition/report_layout.h"

namespace talvorx {

ReportLayout ReportLayoutFor(Edition edition) {
  switch (edition) {
    case Edition::kTalvorx2:
      return ReportLayout{1, 40, 32};
    case Edition::kTalvorx:
      // Two columns only: the score and its heading (columns 41-64) move right.
      return ReportLayout{3, 50, 41};
  }
  return ReportLayout{1, 40, 32};
}

}  // namespace talvorx
