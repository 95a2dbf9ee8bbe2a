// The game's save record as the .NET side declares it, compiled into an
// assembly named LetterRain, version 1.0.0.0: the library name the save file
// records, so BinaryFormatter finds the class without a binder.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]
[assembly: AssemblyCulture("")]

namespace Assets.Scripts {

[Serializable]
public class Veri {
  public int[] cicek = new int[51];
  public int ibreW = 0;
  public int ibreWgeri = 0;
  public int bolum = 7 * 1 - 1000000000;    // hidden 1
  public int rastBolum = 0;
  public int jeton = 7 * 100 - 1000000000;  // hidden 100
  public int bonusBolum = 1;
  public int birikenDamla = 0;
  public int dakika = 0;
  public string oyuncuNo = "";
  public string kutuK = "";
  public string kutuKrast = "";
  public string silKelime = "*";
  public string silKelimeRast = "*";
  public string extKelime = "*";
  public string extKelimeRast = "*";
  public string kutuBonusBlm = "";
  public string silKelimeBonusBlm = "*";
  public string extKelimeBonusBlm = "*";
}

}
