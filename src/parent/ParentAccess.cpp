#include "parent/ParentAccess.h"

namespace {
ParentAccess *mainAccess = nullptr;
}

// Placeholder store until the password store is built: values kept in memory only.
void ParentAccess::LoadParentAccess() {}

bool ParentAccess::SaveParentAccess()
{
    return false;
}

bool ParentAccess::CheckParentPassword(const QString &text) const
{
    return text == FParentPassword;
}

void ParentAccess::setFromPlain(const QString &password, const QString &question,
                                const QString &answer)
{
    FParentPassword = password;
    FHintQuestion = question;
    FHintAnswer = answer;
}

std::optional<QString> ParentAccess::passwordForAnswer(const QString &) const
{
    return std::nullopt;
}

ParentAccess *ParentAccess::main()
{
    return mainAccess;
}

void ParentAccess::setMain(ParentAccess *access)
{
    mainAccess = access;
}
