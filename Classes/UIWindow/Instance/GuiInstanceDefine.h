#ifndef __GUI_INSTANCE_DEFINE_H__
#define __GUI_INSTANCE_DEFINE_H__

// Layout, widget, image and font names of the world map's chapters, buildings, markers and
// star boxes.
namespace ns_GuiInstance {

const char* const c_szUIInsMap = "InstanceMap.uii";
const char* const c_szUIInsBuild = "InstanceBuild.uii";
const char* const c_szUIInsGuide = "InstanceGuide.uii";
const char* const c_szUIInsAward = "InstanceAward.uii";

// Chapter layout.
const char* const c_szTextrue_InsMap = "Textrue_InsMap";
const char* const c_szCustom_InsSceneContainer = "Custom_InsSceneContainer";
// Building layout.
const char* const c_szTextrue_InsBuild = "Textrue_InsBuild";
const char* const c_szCustom_InsSceneFnt = "Custom_InsSceneFnt";
const char* const c_szTextrue_Star1 = "Textrue_Star1";
const char* const c_szTextrue_Star2 = "Textrue_Star2";
const char* const c_szTextrue_Star3 = "Textrue_Star3";
// Marker layout.
const char* const c_szTextrue_UserHead = "Textrue_UserHead";
// Box layout.
const char* const c_szTextrue_InsAwardBox = "Textrue_InsAwardBox";
const char* const c_szTextrue_InsAwardStars = "Textrue_InsAwardStars";
const char* const c_szText_StarsNum = "Text_StarsNum";

const char* const c_szInsSceneBuild_BRT = "InsSceneBuild_BRT.png";
const char* const c_szInsSceneBuild_GRAY = "InsSceneBuild_GRAY.png";
const char* const c_szFnt_InsSceneBRT = "number_InsSceneBRT.fnt";
const char* const c_szFnt_InsSceneGRAY = "number_InsSceneGRAY.fnt";
const char* const c_szInsStarReach = "InsStarReach.png";
const char* const c_szInsRewardBoxLock = "InsRewardBoxLock.png";
const char* const c_szInsRewardBoxOpen = "InsRewardBoxOpen.png";
const char* const c_szInsRewardBoxEmpty = "InsRewardBoxEmpty.png";
const char* const c_szInsSceneBuildClicked = "InsSceneBuildClicked.png";

// The scene's number label ("1-2") drawn large enough to read over its house.
const float c_fInsSceneFntScale = 0.8f;
// The avatar marker sits this far right of and above the building's centre.
const float c_fGuideOffset = 10.0f;

}  // namespace ns_GuiInstance

#endif
