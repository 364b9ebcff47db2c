// Reads and writes the game's save file with the system library's binary
// formatter, for the interchange tests:
//   SaveTool.exe dump FILE    prints the record as JSON (fields in declaration order, nulls as null)
//   SaveTool.exe write OUT    writes a record with awkward values (see Sample)
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Core.Utilities;

static class SaveTool
{
    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "dump")
        {
            using (var stream = File.OpenRead(args[1]))
            {
                var record = (GameDataDomain)new BinaryFormatter().Deserialize(stream);
                Console.Out.Write(Json(record));
            }
            return 0;
        }
        if (args.Length == 2 && args[0] == "write")
        {
            using (var stream = File.Create(args[1])) new BinaryFormatter().Serialize(stream, Sample());
            return 0;
        }
        Console.Error.WriteLine("usage: SaveTool.exe dump FILE | write OUT");
        return 2;
    }

    static GameDataDomain Sample()
    {
        var levels = new List<int>();
        for (int i = 1; i <= 5; i++) levels.Add(i * 7);  // capacity 8 holding 5
        return new GameDataDomain
        {
            buildDomains = new[] {
                new BuildDomain { id = 0, childrenlevels = levels },
                new BuildDomain { id = 1, childrenlevels = new List<int>() },
                null,
                new BuildDomain { id = 3, childrenlevels = null },
            },
            facilities = new[] {
                new FacilityDomain { id = 0, level_1 = 3, level_2 = 20, level_3 = 19, isLock = false },
                null, null, null,
                new FacilityDomain { id = 4, level_1 = 0, level_2 = 0, level_3 = 0, isLock = true },
            },
            completedTaskIds = new List<int> { 1, 2, 3, int.MaxValue, int.MinValue },
            tasks = new[] { new TaskDomain { id = 4, value = -1 }, new TaskDomain { id = 5, value = 0 } },
            currency = new CurrencyDomain { money = "123456789012345678901234567890123", diamond = -7 },
            propaganda = new PropagandaDomain { id = 2, timeLeft = -2.25f },
            doubleEarn = null,
            offLineSecond = long.MinValue,
            guideStepId = -2,
            timeLimited = new TimeLimitedDomain { id = 3, value = 9, timeLeft = 0.5f },
            completedNewTaskIds = new List<int>(),
            newTask = new TaskDomain { id = 18, value = 1 },
            legendaries = new LegendaryDomain[0],
        };
    }

    // --- JSON as the game's dump writes it --------------------------------------------

    static string Json(GameDataDomain d)
    {
        var s = new StringBuilder();
        s.Append('{');
        Field(s, "buildDomains", Array(d.buildDomains, b => Obj(("id", Int(b.id)), ("childrenlevels", Ints(b.childrenlevels)))), true);
        Field(s, "facilities", Array(d.facilities, f => Obj(("id", Int(f.id)), ("level_1", Int(f.level_1)), ("level_2", Int(f.level_2)), ("level_3", Int(f.level_3)), ("isLock", f.isLock ? "true" : "false"))));
        Field(s, "completedTaskIds", Ints(d.completedTaskIds));
        Field(s, "tasks", Array(d.tasks, Task));
        Field(s, "currency", d.currency == null ? "null" : Obj(("money", d.currency.money == null ? "null" : Str(d.currency.money)), ("diamond", Int(d.currency.diamond))));
        Field(s, "propaganda", d.propaganda == null ? "null" : Obj(("id", Int(d.propaganda.id)), ("timeLeft", Float(d.propaganda.timeLeft))));
        Field(s, "doubleEarn", d.doubleEarn == null ? "null" : Obj(("time", Float(d.doubleEarn.time)), ("count", Int(d.doubleEarn.count))));
        Field(s, "offLineSecond", d.offLineSecond.ToString(CultureInfo.InvariantCulture));
        Field(s, "guideStepId", Int(d.guideStepId));
        Field(s, "timeLimited", d.timeLimited == null ? "null" : Obj(("id", Int(d.timeLimited.id)), ("value", Int(d.timeLimited.value)), ("timeLeft", Float(d.timeLimited.timeLeft))));
        Field(s, "completedNewTaskIds", Ints(d.completedNewTaskIds));
        Field(s, "newTask", Task(d.newTask));
        Field(s, "legendaries", Array(d.legendaries, l => Obj(("id", Int(l.id)), ("lv", Int(l.lv)))));
        s.Append('}');
        return s.ToString();
    }

    static string Task(TaskDomain t) { return t == null ? "null" : Obj(("id", Int(t.id)), ("value", Int(t.value))); }
    static string Int(int v) { return v.ToString(CultureInfo.InvariantCulture); }
    static string Float(float v) { return ((double)v).ToString("R", CultureInfo.InvariantCulture); }
    static string Str(string v) { return "\"" + v.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\""; }

    static string Ints(List<int> list)
    {
        if (list == null) return "null";
        var parts = new List<string>();
        foreach (var v in list) parts.Add(Int(v));
        return "[" + string.Join(",", parts) + "]";
    }

    static string Array<T>(T[] items, Func<T, string> one) where T : class
    {
        if (items == null) return "null";
        var parts = new List<string>();
        foreach (var item in items) parts.Add(item == null ? "null" : one(item));
        return "[" + string.Join(",", parts) + "]";
    }

    static string Obj(params (string, string)[] fields)
    {
        var parts = new List<string>();
        foreach (var field in fields) parts.Add(Str(field.Item1) + ":" + field.Item2);
        return "{" + string.Join(",", parts) + "}";
    }

    static void Field(StringBuilder s, string name, string value, bool first = false)
    {
        if (!first) s.Append(',');
        s.Append(Str(name)).Append(':').Append(value);
    }
}
