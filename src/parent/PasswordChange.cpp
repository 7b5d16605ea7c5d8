#include "parent/PasswordChange.h"

#include "parent/ParentAccess.h"
#include "platform/Text.h"

PasswordChange::Result PasswordChange::check(const QString &password, const QString &again,
                                             const QString &answer)
{
    if (password != again)
        return Result::NotTheSame;
    if (!Text::trim(password).isEmpty() && Text::trim(answer).isEmpty())
        return Result::EmptyAnswer;
    return Result::Saved;
}

PasswordChange::Result PasswordChange::save(ParentAccess &access, const QString &password,
                                            const QString &again, const QString &question,
                                            const QString &answer)
{
    if (const Result problem = check(password, again, answer); problem != Result::Saved)
        return problem;
    access.setFromPlain(Text::trim(password), Text::trim(question), Text::trim(answer));
    switch (access.save()) {
    case ParentAccess::SaveResult::Saved:
        return Result::Saved;
    case ParentAccess::SaveResult::StoreNotWritable:
        return Result::StoreNotWritable;
    case ParentAccess::SaveResult::WriteFailed:
        break;
    }
    return Result::WriteFailed;
}

QStringList PasswordChange::messages(Result result)
{
    switch (result) {
    case Result::Saved:
        break;
    case Result::NotTheSame:
        return {QStringLiteral("The password was not re-entered exactly the same. Passwords are "
                               "case sensitive.")};
    case Result::EmptyAnswer:
        return {QStringLiteral("Please give an answer to the security question. Without one, "
                               "anyone could see the password.")};
    case Result::StoreNotWritable:
        return ParentAccess::messages(ParentAccess::SaveResult::StoreNotWritable);
    case Result::WriteFailed:
        return ParentAccess::messages(ParentAccess::SaveResult::WriteFailed);
    }
    return {};
}
