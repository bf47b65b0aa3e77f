#pragma once

#include "models/decode.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace ztl {

// The reply of progress_advanced: analytics the server computes from the user's sessions.
// Decoded strictly: every key is required with its exact JSON type (an integer may stand for a
// number, nothing else converts, null is an error), and any defect fails the whole reply.
struct AdvancedProgress {
    struct StrengthPoint {
        QString date;
        double e1rm = 0;
        static Decoded<StrengthPoint> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const StrengthPoint&) const = default;
    };
    // Estimated one-repetition maximum of one exercise; identity: id.
    struct Strength {
        qint64 id = 0;
        QString name;
        double current = 0;
        double best = 0;
        double first = 0;
        double changePct = 0;
        QList<StrengthPoint> series;
        static Decoded<Strength> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Strength&) const = default;
    };
    // Completed sets of one muscle group; identity: group. status "ok", "none" or anything else
    // (trained too little).
    struct Group {
        QString group;
        qint64 sets8w = 0;
        qint64 sets4w = 0;
        QString status;
        static Decoded<Group> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Group&) const = default;
    };
    struct Muscles {
        QList<Group> groups;
        static Decoded<Muscles> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Muscles&) const = default;
    };
    // Identity: week (a label the server forms).
    struct Week {
        QString week;
        qint64 sessions = 0;
        static Decoded<Week> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Week&) const = default;
    };
    struct Day {
        QString date; // "yyyy-MM-dd"
        qint64 count = 0;
        static Decoded<Day> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Day&) const = default;
    };
    struct Consistency {
        QList<Week> weeks;
        double avgPerWeek = 0;
        qint64 currentStreak = 0;
        qint64 bestStreak = 0;
        QList<Day> days;
        static Decoded<Consistency> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Consistency&) const = default;
    };
    // An exercise without progress; identity: id.
    struct Plateau {
        qint64 id = 0;
        QString name;
        double best = 0;
        qint64 weeks = 0;
        static Decoded<Plateau> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Plateau&) const = default;
    };
    // One 30-day window.
    struct Period {
        qint64 sessions = 0;
        double volume = 0;
        qint64 minutes = 0;
        qint64 newRecords = 0;
        static Decoded<Period> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Period&) const = default;
    };
    struct Compare {
        Period current;
        Period previous;
        static Decoded<Compare> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const Compare&) const = default;
    };

    bool hasData = false;
    QList<Strength> strength;
    Muscles muscles;
    Consistency consistency;
    QList<Plateau> plateaus;
    Compare compare;

    static Decoded<AdvancedProgress> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
    bool operator==(const AdvancedProgress&) const = default;
};

} // namespace ztl
