#include "parent/ui/ParentPrompts.h"

#include "parent/ParentAccess.h"

// Placeholders until the password dialogs are built.
bool SetUpParentPassword(ParentAccess &)
{
    return true;
}

void ShowForgottenPassword() {}
