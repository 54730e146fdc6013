#ifndef GUIDE_STEP_ROWS_H
#define GUIDE_STEP_ROWS_H

// Step rows of guide number 1 for the step machine's tests, and the stand-in server's sample rows.

#include <fstream>
#include <sstream>
#include <string>

namespace guidetest {

// id, task type, operation type, location, success and failure links, and the hole: left, top,
// right and bottom edges in the overlay's points (y up).
struct Step
{
    int id, task, op, loc, yes, no;
    int left = 400, top = 380, right = 560, bottom = 260;
};

inline std::string stepRow(const Step& s)
{
    return "{\"UserGuideStepDefinitionID\":" + std::to_string(s.id) + ",\"Type\":1,\"TaskType\":" +
           std::to_string(s.task) + ",\"OperationType\":" + std::to_string(s.op) + ",\"TaskLocation\":" +
           std::to_string(s.loc) + ",\"SuccessNextStep\":" + std::to_string(s.yes) + ",\"FailureNextStep\":" +
           std::to_string(s.no) +
           ",\"RestartNextStep\":0,\"MaskType\":0,\"MaskHoleX1\":" + std::to_string(s.left) +
           ",\"MaskHoleY1\":" + std::to_string(s.top) + ",\"MaskHoleX2\":" + std::to_string(s.right) +
           ",\"MaskHoleY2\":" + std::to_string(s.bottom) + ",\"ArrowLocationX\":0,\"ArrowLocationY\":0}";
}

// The rows array of a sample definition file of the stand-in server.
inline std::string sampleRows(const char* szTable)
{
    std::ifstream in(std::string(TARNELS_DEFINITION_SAMPLES) + szTable + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    return s.substr(s.find('['), s.rfind(']') - s.find('[') + 1);
}

}  // namespace guidetest

#endif
