#include "edition/report_layout.h"

namespace talvorx {

ReportLayout ReportLayoutFor(Edition edition) {
  switch (edition) {
    case Edition::kTalvorx2:
      return ReportLayout{1, 40};
    case Edition::kTalvorx:
      // Two columns only: the score moves right, under its heading in columns 41-64.
      return ReportLayout{3, 50};
  }
  return ReportLayout{1, 40};
}

}  // namespace talvorx
