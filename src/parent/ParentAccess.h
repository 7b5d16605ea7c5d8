#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The parent password, its security question and answer, and their per-machine store.
// Each browser window holds its own copy; checks always use the main window's (main()).
//
// What is stored: parentAccess holds an Argon2id verifier of the password (empty for an empty
// password, which counts as none at the next start); parentAccessHintA holds the password sealed
// under a key derived from the normalised answer; parentAccessHintQ holds the question. Values
// written in clear by earlier versions are still accepted and written the new way at the next save.
class ParentAccess {
public:
    // The values as held in the store (not necessarily the plain password).
    QString storedPassword() const { return m_storedPassword; }
    void setStoredPassword(const QString &value) { m_storedPassword = value; }
    QString storedQuestion() const { return m_storedQuestion; }
    void setStoredQuestion(const QString &value) { m_storedQuestion = value; }
    QString storedAnswer() const { return m_storedAnswer; }
    void setStoredAnswer(const QString &value) { m_storedAnswer = value; }

    enum class LoadResult { Loaded, NoStore, NotAString, AuthorityFailed };
    enum class SaveResult { Saved, StoreNotWritable, WriteFailed };

    // Reads the three values; on NotAString those read before the odd one keep their new values.
    LoadResult load();
    SaveResult save();
    // What the parent is told, in order: nothing for Loaded; "No Password registered.";
    // "Exception reading Password"; the authority's reason, then "No Password registered.".
    QStringList messages(LoadResult result) const;
    // What the parent is told, in order: nothing for Saved; the store's own "Failed to save
    // password in registry." for WriteFailed; then the rights message for both failures.
    static QStringList messages(SaveResult result);
    bool checkPassword(const QString &text) const;

    // Sets the three values from what the parent typed (already trimmed by the caller).
    void setFromPlain(const QString &password, const QString &question, const QString &answer);
    // The password when answer is the right answer to the security question.
    std::optional<QString> passwordForAnswer(const QString &answer) const;
    // False when no password is registered (the stored password is empty).
    bool hasPassword() const { return m_registered || !m_storedPassword.isEmpty(); }
    // True when a password is registered with an empty answer to its question (only stores
    // written before empty answers were refused): the answer then reveals nothing.
    bool answerNeverSet() const;

    // In the protected installation the child's account cannot read the store: every check,
    // the question, the forgotten password and a save go through wisplet-authority, and the
    // stored values stay empty here. The last password that passed a check is kept for the
    // writes the authority makes on the parent's behalf (an approved site, the settings
    // window's lists and hours, a new password), as the parent has just typed it.
    QString confirmedPassword() const { return m_confirmed; }

    // The answer as the hint dialog compares it: trimmed, letters a to z upper-cased.
    static QString normalisedAnswer(const QString &answer);

    static ParentAccess *main();
    static void setMain(ParentAccess *access);

private:
    // Turns values read in clear into their stored forms.
    void upgradeStoredForms();

    LoadResult loadThroughAuthority();
    SaveResult saveThroughAuthority();

    QString m_storedPassword;
    QString m_storedQuestion;
    QString m_storedAnswer;
    // Protected installation: whether the authority says a password is registered, and what
    // setFromPlain was given, for the authority to store.
    bool m_registered = false;
    QString m_authorityError;
    mutable QString m_confirmed;
    QString m_newPassword;
    QString m_newAnswer;
};
