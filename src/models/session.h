#pragma once

#include "models/decode.h"

namespace ztl {

// One set of a session. Strict.
struct SetResult {
    qint64 id = 0;
    std::optional<qint64> workoutSessionID;
    std::optional<qint64> workoutExerciseID;
    std::optional<qint64> setNumber;
    std::optional<qint64> targetReps;
    std::optional<QString> targetWeight;
    std::optional<qint64> actualReps;
    std::optional<QString> actualWeight;
    std::optional<QString> status;
    std::optional<QString> completedAt;

    // Exactly "COMPLETED"; an absent status is not completed.
    bool isCompleted() const;
    // As the web service keeps a set it accepted as done (weight as text with one decimal for
    // whole numbers, completedAt "now"), or back to pending.
    void markCompleted(std::optional<qint64> reps, std::optional<double> weight);
    void markPending();

    static Decoded<SetResult> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
    bool operator==(const SetResult&) const = default;
};

// One exercise of a session. Tolerant: no field ever fails the exercise.
struct SessionExercise {
    // One set of the previous session with this exercise. Strict.
    struct LastSet {
        std::optional<qint64> setNumber;
        std::optional<qint64> actualReps;
        std::optional<QString> actualWeight;

        // How the set shows in last time's line: 80×10, 8 rep, 20 kg or ✓.
        QString summaryText() const;

        static Decoded<LastSet> fromJson(const QJsonValue& v);
        QJsonObject toJson() const;
        bool operator==(const LastSet&) const = default;
    };

    qint64 id = 0;
    std::optional<qint64> exerciseID;
    std::optional<qint64> exerciseOrder;
    std::optional<qint64> targetReps;
    std::optional<QString> targetWeight;
    std::optional<qint64> durationSeconds;
    std::optional<QString> distanceMeters;
    std::optional<qint64> restSeconds;
    std::optional<QString> tempo;
    std::optional<QString> notes;
    std::optional<QString> name;
    std::optional<QString> instructions;
    std::optional<QString> muscleGroup;
    std::optional<QString> imageURL;
    std::optional<QString> typeName;
    std::optional<QString> typeCode;
    bool hasSets = false;
    bool hasReps = false;
    bool hasWeight = false;
    bool hasDuration = false;
    bool hasDistance = false;
    bool hasRest = false;
    bool hasTempo = false;
    QList<SetResult> setResults;
    QList<LastSet> lastSets;
    std::optional<QString> lastDate;
    std::optional<double> bestWeight;

    // The heaviest weight above 0 among the completed sets.
    std::optional<double> maxCompletedWeight() const;
    // Last time's set to show beside the set with this number (the last one when none matches).
    std::optional<LastSet> previousSet(std::optional<qint64> setNumber) const;
    // Up to five of last time's sets on one line, joined with " · ".
    std::optional<QString> lastSetsSummary() const;

    // Fails only when the value is not a JSON object.
    static Decoded<SessionExercise> fromJson(const QJsonValue& v);
    QJsonObject toJson() const;
    bool operator==(const SessionExercise&) const = default;
};

// One execution of a workout (session_get). Strict, but its exercises decode tolerantly.
// Also kept encoded among the stored preferences by the free workout, so toJson reads back.
struct Session {
    qint64 id = 0;
    std::optional<qint64> workoutID;
    std::optional<qint64> clientID;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    std::optional<qint64> durationSeconds;
    std::optional<QString> notes;
    std::optional<QString> entryMode;
    std::optional<QString> title;
    std::optional<QString> workoutDate;
    std::optional<QString> workoutStatus;
    std::optional<QList<SessionExercise>> exercises;

    qint64 completedSetCount() const;
    qint64 totalSetCount() const;
    // Kilograms lifted in completed sets: weight × repetitions, unreadable values count 0.
    double completedVolume() const;
    // The exercises whose heaviest completed weight beats their previous best.
    QList<SessionExercise> newBestExercises() const;

    // The session after the web service accepted the set as done, or back to pending
    // (SetResult::markCompleted, markPending). Pure.
    Session markSetCompleted(qint64 setID, std::optional<qint64> reps, std::optional<double> weight) const;
    Session markSetPending(qint64 setID) const;

    static Decoded<Session> fromJson(const QJsonValue& v);
    // A whole reply or stored copy: a long one is parsed in slices on several threads, with the
    // same result and the same failures as the parse of the whole text.
    static Decoded<Session> fromBytes(const QByteArray& bytes);
    QJsonObject toJson() const;
    bool operator==(const Session&) const = default;
};

// The reply of session_start. Tolerant.
struct SessionStartResponse {
    bool success = false;
    std::optional<qint64> sessionID;
    bool resumed = false;

    static Decoded<SessionStartResponse> fromJson(const QJsonValue& v);
};

// The reply of session_complete. Strict.
struct SessionCompleteResponse {
    std::optional<qint64> pauseSeconds;
    std::optional<qint64> durationSeconds;

    static Decoded<SessionCompleteResponse> fromJson(const QJsonValue& v);
};

} // namespace ztl
