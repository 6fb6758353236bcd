/*
 * Builds the library's message catalogue as a list indexed by row number, with an empty entry at
 * position 0 so that row N sits at index N. Only two rows depend on the inputs; every other row is
 * constant text. A row is identified only by its position in the chain of appends, so inserting,
 * removing or reordering one renumbers every later row, including the rows the send code raises by
 * number (17, 18 and 20) and the success text it shows (15).
 */
#include "connlib/Mensagens.h"

namespace quorlink {

QStringList CatalogoDeMensagens(const QString& telefone, const QString& descricaoSistema) {
    // Multi-line messages separate their lines with CR LF rather than a bare LF.
    const QString nl = QStringLiteral("\r\n");
    QStringList m;
    // Room for the 72 rows plus the unused position 0; the chain below must add exactly that many
    // entries for the header's row numbers to hold.
    m.reserve(kTotalDeMensagens + 1);
    // Because + binds tighter than <<, a text built from several pieces with + is one row, not
    // several. Rows 18 and 21 carry the same text. The telephone is appended to row 46 and
    // descricaoSistema is spliced into row 64; an empty value leaves just the surrounding text.
    // Rows 51 to 57 name the weekdays from Sunday to Saturday in that order, and row 58 a holiday.
    // For example, row 15 is the success text Encerrar shows and row 17 the missing-subgroup error
    // SubGrupo raises.
    m << QString()  // position 0 is never used
      << QStringLiteral("Iniciando processamento") << QStringLiteral("Processamento Encerrado")
      << QStringLiteral("Processamento concluído com sucesso")
      << QStringLiteral("Processamento concluído com erro(s)")
      << QStringLiteral("Caminho FTP origem não existe")
      << QStringLiteral("Caminho FTP destino não existe")
      << QStringLiteral("Preparando sistema para download do(s) arquivo(s)")
      << QStringLiteral("Executando download do(s) arquivo(s)")
      << QStringLiteral("Ocorreu um erro durante o processo de download do(s) arquivo(s)")
      << QStringLiteral("Ocorreu um erro durante o processo de upload do(s) arquivo(s)")
      << QStringLiteral("Ocorreu um erro durante a compactação do arquivo")
      << QStringLiteral("Ocorreu um erro na conexão com o Banco de Dados")
      << QStringLiteral("Ocorreu um erro durante a exclusão do arquivo FTP")
      << QStringLiteral("Não há arquivos liberados para download")
      << QStringLiteral("Arquivos enviados com sucesso.")
      << QStringLiteral("Arquivos não foram enviados.") + nl +
             QStringLiteral("Favor verificar o Log para verificação dos erros gerados")
      << QStringLiteral("Código do SubGrupo não foi informado")
      << QStringLiteral("Arquivo não existe")
      << QStringLiteral("Unidade de disco rígido não existe")
      << QStringLiteral("Diretório local não existe") << QStringLiteral("Arquivo não existe")
      << QStringLiteral("Caminho do arquivo não existe")
      << QStringLiteral("Favor informar local de gravação do(s) arquivo(s)")
      << QStringLiteral("Download executado com sucesso")
      << QStringLiteral("Não há nenhuma conexão ativa com a internet no momento")
      << QStringLiteral(
             "É necessário efetuar uma conexão com a internt antes de iniciar o processo")
      << QStringLiteral("Ocorreu um erro durante a conexão com a internet")
      << QStringLiteral("Caminho do arquivo compactado não foi informado")
      << QStringLiteral("Arquivo compactado não existe")
      << QStringLiteral("O sistema operacional não conseguiu encontrar o arquivo")
      << QStringLiteral("Não há memória suficiente para executar a operação")
      << QStringLiteral("O arquivo não tem o formato correto")
      << QStringLiteral("Arquivo foi adulterado")
      << QStringLiteral("Ocorreu um erro interno inesperado") + nl +
             QStringLiteral("É possível que o Sistema torne-se instável") + nl +
             QStringLiteral("Feche todas as janelas e inicie o sistema novamente")
      << QStringLiteral("Usuário") << QStringLiteral("Sistema")
      << QStringLiteral("Tem certeza que deseja encerrar o sistema")
      << QStringLiteral("O Sistema não está conseguindo conexão")
      << QStringLiteral("Usuário e/ou Senha inválidos")
      << QStringLiteral("Por favor tente novamente")
      << QStringLiteral("Servidor temporariamente inativo") + nl +
             QStringLiteral("Aguarde alguns minutos e tente novamente")
      << QStringLiteral("Durante o processamento da operação, foi encontrado o seguinte erro:")
      << QStringLiteral("A fonte necessária para impressão do BarCode não existe")
      << QStringLiteral("Favor anotar todo o conteúdo desta tela e entrar em contato com nosso ") +
             nl + QStringLiteral("Departamento de Informática")
      << QStringLiteral("Usuário não tem permissão de acesso para este módulo")
      << QStringLiteral("Telefone: ") + telefone
      << QStringLiteral("Favor acessar a opção de Verificação de Log para ver detalhes")
      << QStringLiteral(
             "Para esclarecimentos posteriores, esta notificação foi gravada em arquivo de Log")
      << QStringLiteral("No momento este arquivo está sendo utilizado por outra máquina") + nl +
             QStringLiteral("Tente mais tarde.")
      << QStringLiteral("Parâmetro incorreto") << QStringLiteral("Data informada é Domingo")
      << QStringLiteral("Data informada é Segunda-Feira")
      << QStringLiteral("Data informada é Terça-Feira")
      << QStringLiteral("Data informada é Quarta-Feira")
      << QStringLiteral("Data informada é Quinta-Feira")
      << QStringLiteral("Data informada é Sexta-Feira") << QStringLiteral("Data informada é Sábado")
      << QStringLiteral("Data informada é Feriado")
      << QStringLiteral("Tem certeza que deseja incluir o registro atual ?")
      << QStringLiteral("Tem certeza que deseja alterar o(s) ítem(ns) selecionado(s)?")
      << QStringLiteral("Tem certeza que deseja excluir o(s) ítem(ns) selecionado(s)?")
      << QStringLiteral("Nenhum ítem foi selecionado") + nl +
             QStringLiteral("Favor selecionar algum ítem para operação desejada")
      << QStringLiteral("Paramêtros para pesquisa não foram preenchidos corretamente")
      << QStringLiteral("O aplicativo '") + descricaoSistema +
             QStringLiteral("' não pode ser executado") + nl +
             QStringLiteral("O formato da Data do Sistema Operacional deve ser: 'dd/MM/aaaa'") +
             nl + QStringLiteral("Execute esta alteração em 'Configurações Regionais',") + nl +
             QStringLiteral("no 'Painel de Controle' do Windows")
      << QStringLiteral("Não há itens para operação desejada")
      << QStringLiteral("Preenchimento deste campo é obrigatório")
      << QStringLiteral("Este campo possui caracteres inválidos")
      << QStringLiteral("Formato de Data inválido") + nl +
             QStringLiteral("Formato correto: 'DD/MM/AAAA'")
      << QStringLiteral("Formato de Hora inválido") + nl +
             QStringLiteral("Formato correto: 'HH:MM'")
      << QStringLiteral("Formato de Valor inválido") + nl +
             QStringLiteral("Formato correto: '999.999,99'")
      << QStringLiteral("A opção para o regional settings do servidor esta inválido") + nl +
             QStringLiteral(
                 "Altere a configuração para English(United States) ou para "
                 "Portuguese(Brazillian),") +
             nl + QStringLiteral("no 'Painel de Controle' do Windows")
      << QStringLiteral("Operação inválida para data retroativa");
    // Built as above, the list holds kTotalDeMensagens + 1 entries, so indexes 1 to 72 are the
    // valid rows.
    return m;
}

}  // namespace quorlink
