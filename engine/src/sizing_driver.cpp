// The sizing driver: runs the stages in order, each only while the status is
// 1, in the bare-area mode or the sizing mode, and ends with the aspect ratio.
#include "engine/sizing_expert.h"

#include "host/cvx_utilities.h"

namespace {

const char* const kBareAreaGiven =
    "To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.";

}  // namespace

void CSizingExpert::RunSizing() {
    if (status == 1) CheckProcessData();
    if (status == 1) ComputeTemperatureDifference();

    const bool bareAreaMode = bareTubeArea >= kNotGiven && !hostApplyFlag;
    if (bareAreaMode) {
        // The given area is the design: nothing is sized, and the given design
        // is handed back whatever the checks found. After passing checks the
        // user is told to leave the area blank for a sizing; the message is
        // listed as an error without ReportError, which would stop the hand-
        // back. After a failed check its error stays listed and the status is
        // set back to 1, the mark by which the entry hands a design back.
        if (status == 1) {
            if (showMessages == 1) m_printf(kBareAreaGiven);
            errors.AppendText(kBareAreaGiven, 0);
        } else {
            status = 1;
        }
    } else {
        if (status == 1) StandardizeGeometry();
        if (status == 1) PrepareGeometryAndProperties();
        if (status == 1) SearchPasses();
        if (status == 1) CombineBays();
    }

    if (tubeLength > 0.0 && bayWidth > 0.0) ComputeAspectRatioAndFans();
}
