#pragma once

#include "models/progress.h"
#include "models/workout.h"

#include <QDate>
#include <QScrollArea>

namespace ztl::home {

// "Volum": this week's volume and its change, the 12 week bars, and every workout with a
// volume, newest first (each opens its detail through the home's stack).
class SoloVolumeView : public QScrollArea {
    Q_OBJECT
public:
    SoloVolumeView(QList<Workout> history, QDate today, QWidget* parent = nullptr);

signals:
    void workoutChosen(const ztl::Workout& workout);
};

// "Calorii": this week's calories and their change, the 12 week bars, the 30 latest days.
class SoloKcalView : public QScrollArea {
    Q_OBJECT
public:
    SoloKcalView(const QList<KcalPoint>& points, QDate today, QWidget* parent = nullptr);
};

} // namespace ztl::home
