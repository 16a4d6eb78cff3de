#include "Sweeps.h"

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure)
{
    TNoObserver none;
    RunSweeps(values, plan, constantPressure, none);
}

void RunSweeps(TQuantityValues& values, const TSolvePlan& plan, bool constantPressure, TSweepRecord& record)
{
    TSweepRecorder recorder(record);
    RunSweeps(values, plan, constantPressure, recorder);
}
