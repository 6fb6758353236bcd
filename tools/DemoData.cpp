/*
 * Fills a demo database with two subgroup rows in PARAMETRO, generated lives in MOVIMENTO and a
 * fixed control log in CONTROLES, and writes send-file copies into the session's backup folder.
 * Each inserter runs in one Transaction and commits only after its last statement. The lives and
 * the log are bound to the first subgroup's code. writeDemoHistory works on the session's own
 * subgroup and needs its movement in place for ENVIO to build a send file.
 */
#include "tools/DemoData.h"

#include <QDir>
#include <QFile>

#include "database/Database.h"
#include "exchange/Envio.h"
#include "session/Sessao.h"

namespace quorvel::demo {

// Both rows reuse one statement whose 43 placeholders map in order onto the column list, so a new
// column needs a "?" and a value at the same position in each row.
void insertDemoSubgroups(Database& db) {
    Transaction tx(db);
    const QString sql = QStringLiteral(
        "INSERT INTO PARAMETRO (SBG_CODSBG, SBG_NOME, SBG_CIDADE, SBG_ESTADO, SBG_CAPMIN, "
        "SBG_IDADE_MAX_1, SBG_CAPMAX_1, SBG_IDADE_MAX_2, SBG_CAPMAX_2, SBG_IDADE_MAX_3, "
        "SBG_CAPMAX_3, SBG_COBERT_1, SBG_PERCCOB_1, SBG_COBERT_2, SBG_PERCCOB_2, SBG_COBERT_3, "
        "SBG_PERCCOB_3, SBG_DTULTFAT, SBG_DTPROXENV, SBG_DTULTENV, SBG_DTULTREC, SBG_TPVALOR, "
        "SBG_MULTSAL, SBG_TPIDENT, SBG_TPRESP, SBG_TPIMPORT, SBG_ASSISTENCIA, SBG_VLASSIST, "
        "SBG_INICVIG, SBG_TERMVIG, SBG_TIPO_CONJ, SBG_PERC_CAP_CONJ, SBG_COBERT_CONJ_1, SBG_BLOQ, "
        "SBG_CONTRIB, SBG_COBERT_FILHOS, SBG_PERC_COB_FIL, SBG_NOVO, SBG_IMPR_DPS, "
        "SBG_IDADE_IMPL, SBG_MIGR_NTV, SBG_COD_CIA, SBG_COD_RAMO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first subgroup fills all three age and capital bands (55/150000, 65/100000, 70/50000)
    // and three covers; its code is the one the demo lives and control log use.
    db.exec(sql, {QStringLiteral("12345678901"),
                  QStringLiteral("METALÚRGICA SÃO JOÃO LTDA"),
                  QStringLiteral("SÃO PAULO"),
                  QStringLiteral("SP"),
                  5000,
                  55,
                  150000,
                  65,
                  100000,
                  70,
                  50000,
                  QStringLiteral("MN"),
                  100.0,
                  QStringLiteral("IPA"),
                  100.0,
                  QStringLiteral("IFPD"),
                  50.0,
                  QStringLiteral("2026-11-10"),
                  QStringLiteral("2026-12-20"),
                  QStringLiteral("2026-11-05"),
                  QStringLiteral("2026-11-10"),
                  1,
                  24,
                  1,
                  1,
                  1,
                  QStringLiteral("F"),
                  12.5,
                  QStringLiteral("2026-11-01"),
                  QStringLiteral("2026-11-30"),
                  2,
                  50,
                  QStringLiteral("MNC"),
                  0,
                  QStringLiteral("N"),
                  QStringLiteral("MNF"),
                  50,
                  QStringLiteral("N"),
                  QStringLiteral("N"),
                  0,
                  QStringLiteral("N"),
                  1,
                  93});
    // The second subgroup fills only the first band (60/200000), leaving bands 2 and 3 at zero,
    // and gives an empty QString() for the third cover and the spouse and children covers.
    db.exec(sql, {QStringLiteral("23456789012"),
                  QStringLiteral("COMÉRCIO D'ÁGUA BOA S.A."),
                  QStringLiteral("CURITIBA"),
                  QStringLiteral("PR"),
                  10000,
                  60,
                  200000,
                  0,
                  0,
                  0,
                  0,
                  QStringLiteral("MN"),
                  100.0,
                  QStringLiteral("IPA"),
                  100.0,
                  QString(),
                  0.0,
                  QStringLiteral("2026-11-12"),
                  QStringLiteral("2026-12-10"),
                  QStringLiteral("2026-11-08"),
                  QStringLiteral("2026-11-12"),
                  3,
                  0,
                  1,
                  1,
                  1,
                  QStringLiteral("N"),
                  0.0,
                  QStringLiteral("2026-11-01"),
                  QStringLiteral("2026-11-30"),
                  3,
                  0,
                  QString(),
                  0,
                  QStringLiteral("S"),
                  QString(),
                  0,
                  QStringLiteral("N"),
                  QStringLiteral("S"),
                  0,
                  QStringLiteral("N"),
                  1,
                  93});
    tx.commit();
}

}  // namespace quorvel::demo

namespace quorvel::demo {

void insertDemoLives(Database& db, int count) {
    static const char* const first[] = {"ANA",   "JOÃO",   "MARIA", "JOSÉ",  "ANTÔNIO",
                                        "PAULA", "CARLOS", "LÚCIA", "PEDRO", "FERNANDA"};
    static const char* const last[] = {"SILVA",   "SANTOS", "OLIVEIRA", "SOUZA", "LIMA",
                                       "PEREIRA", "COSTA",  "D'AVILA",  "ROCHA", "ALMEIDA"};
    Transaction tx(db);
    const QString sql = QStringLiteral(
        "INSERT INTO MOVIMENTO (MOV_CODSBG, MOV_IDENT, MOV_TIPO, MOV_NOME, MOV_DTNASC, MOV_SEXO, "
        "MOV_ESTCIVIL, MOV_TPMOV, MOV_DTMOV, MOV_VALOR, MOV_CPF, MOV_PIS, MOV_MATRICULA, "
        "MOV_DOCTO_NUM, MOV_DOCTO_EMISS, MOV_CERTIFIC, MOV_FLAG_PROPOSTA, MOV_IDTITCONJ, "
        "MOV_CAPITAL_ANT, MOV_PREMIO_ANT, MOV_CERTIFIC_TIT) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Movement kinds cycle by i % 8: i = 3 gets 1, i = 4 gets 2, i = 5 gets 7, and the other five
    // positions get 0.
    static const int kinds[] = {0, 0, 0, 1, 2, 7, 0, 0};
    for (int i = 0; i < count; ++i) {
        // Idents step by 7919, e.g. i = 1 gives 10000007919 and i = 7 gives 10000055433, idents
        // the control log names; the ident is also bound as the CPF.
        const qint64 ident = 10000000000LL + qint64(i) * 7919;
        // Every tenth life (i % 10 == 9) gets tipo 2; the sex column and MOV_IDTITCONJ below
        // follow from it.
        const int tipo = i % 10 == 9 ? 2 : 1;
        // The first name cycles with i % 10, the last name changes every ten lives, and i keeps
        // names distinct: i = 23 gives "JOSÉ OLIVEIRA 23", capped to 30 characters below.
        const QString name = QString::fromUtf8(first[i % 10]) + QLatin1Char(' ') +
                             QString::fromUtf8(last[(i / 10) % 10]) + QLatin1Char(' ') +
                             QString::number(i);
        // For i = 42: birth day 1 + 42 % 28 = 15, value 1500 + 42 * 10.25 = 1930.5, document
        // "44550000042 X", certificate "100042".
        db.exec(sql, {QStringLiteral("12345678901"),
                      ident,
                      tipo,
                      name.left(30),
                      QStringLiteral("1975-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                      tipo == 1 ? 1 : 2,
                      2,
                      kinds[i % 8],
                      QStringLiteral("2026-11-01"),
                      1500.0 + (i % 500) * 10.25,
                      ident,
                      0,
                      0,
                      QStringLiteral("4455%1 X").arg(i % 100000, 7, 10, QLatin1Char('0')),
                      QStringLiteral("01/02/2000"),
                      QString::number(100000 + i),
                      QStringLiteral("S"),
                      tipo == 2 ? ident : 0,
                      0,
                      0,
                      0});
    }
    tx.commit();
}

}  // namespace quorvel::demo

namespace quorvel::demo {

void insertDemoControls(Database& db) {
    struct Entry {
        const char* data;
        const char* hora;
        int seq;
        int tipo;
        int status;
        const char* obs;
    };
    // Entries with the same date and time are told apart by seq, here 1 to 3.
    static const Entry entries[] = {
        {"05/11/2026", "09:30:12", 1, 2, 1, "OK"},
        {"10/11/2026", "14:02:40", 1, 1, 1, "OK"},
        {"28/11/2026", "16:45:03", 1, 2, 2, "Falha na conexão com o servidor"},
        {"28/11/2026", "17:10:55", 1, 2, 1, "OK"},
        {"05/12/2026", "08:15:21", 1, 1, 3,
         "Vida 10000007919 (Titular) - VIDA_CAPITAL diferente: enviado 150000, faturado 120000"},
        {"05/12/2026", "08:15:21", 2, 1, 3, "Vida 10000055433 (Titular) - Registrado a mais"},
        {"05/12/2026", "08:15:22", 3, 1, 3,
         "Vida 10000102947 (Cônjuge) - NÃO ENCONTRADO NO MOVIMENTO"},
        {"12/12/2026", "11:58:40", 1, 2, 1, "OK"},
    };
    Transaction tx(db);
    for (const Entry& e : entries) {
        // data and hora are plain ASCII and read as Latin-1; obs holds accented text and is
        // decoded as UTF-8.
        db.exec(QStringLiteral("INSERT INTO CONTROLES (LOG_CODSBG, LOG_DATA, LOG_HORA, "
                               "LOG_SEQUENCIA, LOG_TIPO, LOG_STATUS, LOG_OBS) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("12345678901"), QString::fromLatin1(e.data),
                 QString::fromLatin1(e.hora), e.seq, e.tipo, e.status, QString::fromUtf8(e.obs)});
    }
    tx.commit();
}

QString writeDemoHistory(Sessao& s) {
    exchange::ENVIO envio(s);
    envio.GerarTxt();
    const QDir bkp(s.paths.bkpDir());
    QDir().mkpath(bkp.path());
    const QString earlier = s.CodSubgrupo + QStringLiteral("_20261105093012.txt");
    // Both targets are removed first because QFile::copy and QFile::rename do not overwrite an
    // existing file.
    QFile::remove(bkp.filePath(earlier));
    QFile::remove(bkp.filePath(envio.NomeArquivo()));
    // The copy must come before the rename, which moves the generated file out of CaminhoArquivo()
    // and leaves nothing there to copy.
    QFile::copy(envio.CaminhoArquivo(), bkp.filePath(earlier));
    QFile::rename(envio.CaminhoArquivo(), bkp.filePath(envio.NomeArquivo()));
    return envio.NomeArquivo();
}

}  // namespace quorvel::demo
