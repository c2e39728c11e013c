#pragma once
// DemoSpace.TestController: a page switcher. Its button cycles through the pages, showing one at a
// time: each click moves to the next page, back to the first after the last.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class Button;

namespace DemoSpace {

class TestController : public Component {
public:
    std::vector<Ref<SceneObject>> PageObject;
    Ref<Button> NextPageBtn;
    int m_CurrentIndex = 0;

    void start() override;
    void clickNextPage();
};

}  // namespace DemoSpace
}  // namespace hunt
