#pragma once

// Runs a part of a test as the unprivileged user "nobody" when the test runs as the superuser (as it does in
// continuous integration), so that file permissions bind the program as they bind a coach. For any other
// user it changes nothing. The files the part touches must be reachable by that user.

#include <QTest>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        // Real and effective ids both, as a coach's program has them (access() checks the real one); the
        // saved id stays the superuser's, to come back.
        m_dropped = ::setresgid(gid, gid, 0) == 0 && ::setresuid(uid, uid, 0) == 0;
    }
    ~Unprivileged() {
        if (m_dropped && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            qFatal("could not become the superuser again");
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // True when the part runs as a user whom permissions bind.
    bool bound() const { return m_dropped || ::geteuid() != 0; }

private:
    bool m_dropped = false;
};
