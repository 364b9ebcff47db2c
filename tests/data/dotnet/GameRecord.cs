// The progress record's classes as the game declares them, field for field:
// compiled into a library named Assembly-CSharp, they let the system
// library's own binary formatter read and write the game's save file.
using System;
using System.Collections.Generic;

namespace Core.Utilities
{
    [Serializable] public class BuildDomain { public int id; public List<int> childrenlevels; }
    [Serializable] public class FacilityDomain { public int id; public int level_1; public int level_2; public int level_3; public bool isLock; }
    [Serializable] public class TaskDomain { public int id; public int value; }
    [Serializable] public class CurrencyDomain { public string money; public int diamond; }
    [Serializable] public class PropagandaDomain { public int id; public float timeLeft; }
    [Serializable] public class DoubleEarnDomain { public float time; public int count; }
    [Serializable] public class LegendaryDomain { public int id; public int lv; }
    [Serializable] public class TimeLimitedDomain { public int id; public int value; public float timeLeft; }

    [Serializable]
    public class GameDataDomain
    {
        public BuildDomain[] buildDomains;
        public FacilityDomain[] facilities;
        public List<int> completedTaskIds;
        public TaskDomain[] tasks;
        public CurrencyDomain currency;
        public PropagandaDomain propaganda;
        public DoubleEarnDomain doubleEarn;
        public long offLineSecond;
        public int guideStepId;
        public TimeLimitedDomain timeLimited;
        public List<int> completedNewTaskIds;
        public TaskDomain newTask;
        public LegendaryDomain[] legendaries;
    }
}
