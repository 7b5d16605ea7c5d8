#pragma once

#include "NoticeRecorder.h"
#include "TestFolder.h"

#include <memory>

// A working folder of its own and a notice recorder for each test case: a test object derives
// from it beside QObject, calls openFolder() first in init() and closeFolder() last in cleanup().
class FolderFixture {
protected:
    void openFolder()
    {
        folder = std::make_unique<TestFolder>();
        notices = std::make_unique<NoticeRecorder>();
    }
    void closeFolder()
    {
        notices.reset();
        folder.reset();
    }

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<NoticeRecorder> notices;
};
